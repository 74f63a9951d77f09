// Scene files as a designer could write them: loaded into a fresh engine with the game's
// components, then stepped a few frames. A bad file must end in SceneError, nothing else.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/ui/FrameworkUiComponents.h"
#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"

namespace {

namespace fs = std::filesystem;

/// A private copy of the assets, so the input can name the templates, sounds and fonts there;
/// each input is written to scenes/input.json inside it.
fs::path& AssetsCopy() {
  static fs::path root;
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rs::RegisterEngineComponents();
  rs::RegisterFrameworkUiComponents();
  rs::RegisterGameComponents();
  rs::Log::AddSink([](rs::LogLevel, std::string_view) {});
  AssetsCopy() = fs::temp_directory_path() / ("rs-fuzz-scene-" + std::to_string(::getpid()));
  fs::remove_all(AssetsCopy());
  fs::copy(fs::path(RS_SOURCE_DIR) / "assets", AssetsCopy(), fs::copy_options::recursive);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = AssetsCopy() / "scenes" / "input.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  rs::Engine engine;
  engine.onDraw = [] { rs::Canvas::UpdateCanvases(); };
  try {
    rs::SceneLoader::Load(engine, file, AssetsCopy(), rs::ApplySceneSettings);
  } catch (const rs::SceneError&) {
    return 0;
  }
  for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 60.0f);
  return 0;
}
