#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "tests/support/XvfbServer.h"

namespace rs::test {

/// A suite whose tests run the program in a window: one private X server for the suite, which
/// every test of it needs (SetUp fails the test when the server could not start).
class WindowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XvfbServer>("1280x2048x24");
    if (!server->Display().empty()) server->Use();
    // A sanitized runner's leak check cannot tell the allocations of the X and GL libraries
    // SDL unloads when it quits from its own; the window tests in-process check those leaks.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override { ASSERT_FALSE(server->Display().empty()) << server->Error(); }

  static inline std::unique_ptr<XvfbServer> server;
};

/// A PNG's width and height; 0 x 0 when it cannot be read.
inline std::pair<int, int> PictureSize(const std::filesystem::path& picture) {
  SDL_Surface* loaded = IMG_Load(picture.c_str());
  if (!loaded) return {0, 0};
  const std::pair<int, int> size{loaded->w, loaded->h};
  SDL_FreeSurface(loaded);
  return size;
}

}  // namespace rs::test
