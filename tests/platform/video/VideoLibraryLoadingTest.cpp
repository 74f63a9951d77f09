// FFmpeg's libraries load with the first video, or when a program asks for them ahead, not
// with the program: a program linking the video player starts without them.
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

namespace rs::test {
namespace {

bool IsLoaded(std::string_view library) {
  struct Search {
    std::string_view name;
    bool found = false;
  } search{library};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto& s = *static_cast<Search*>(data);
        if (info->dlpi_name && std::string_view(info->dlpi_name).find(s.name) != s.name.npos)
          s.found = true;
        return 0;
      },
      &search);
  return search.found;
}

TEST(VideoLibraryLoadingTest, FfmpegLoadsWhenTheFirstVideoOpens) {
  for (const char* library : {"libavformat.so", "libavcodec.so", "libswscale.so"})
    EXPECT_FALSE(IsLoaded(library)) << library << " loaded at the start";
  Engine engine;
  GameObject& screen = engine.CreateObject("Promo");
  screen.AddComponent<RawImage>();
  VideoPlayer& player = screen.AddComponent<VideoPlayer>();
  player.SetUrl(std::string(RS_SOURCE_DIR) + "/tests/platform/video/quadrants.mp4");
  player.Play();
  engine.Step(0.125f);
  ASSERT_TRUE(player.IsPrepared());
  for (const char* library : {"libavformat.so", "libavcodec.so", "libswscale.so"})
    EXPECT_TRUE(IsLoaded(library)) << library;
}

TEST(VideoLibraryLoadingTest, LoadedAheadTheLibraryIsThereBeforeAnyVideoAndVideosPlay) {
  VideoPlayer::LoadLibraryAhead();
  VideoPlayer::LoadLibraryAhead();  // once a process: a second call starts nothing
  Engine engine;
  GameObject& screen = engine.CreateObject("Promo");
  screen.AddComponent<RawImage>();
  VideoPlayer& player = screen.AddComponent<VideoPlayer>();
  player.SetUrl(std::string(RS_SOURCE_DIR) + "/tests/platform/video/quadrants.mp4");
  player.Play();  // may meet the load still running, and waits for it
  engine.Step(0.125f);
  ASSERT_TRUE(player.IsPrepared());
  for (const char* library : {"libavformat.so", "libavcodec.so", "libswscale.so"})
    EXPECT_TRUE(IsLoaded(library)) << library;
}

}  // namespace
}  // namespace rs::test
