// Scene files as a designer could write them: loaded into a fresh engine with the game's
// components, as if they were assets/scenes/input.json (so they can name the templates, sounds
// and fonts there), refused as the runner refuses a scene a run could not play, then stepped a
// few frames. A bad file must end in SceneError, nothing else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/StageBringUp.h"
#include "game/flow/SceneCheck.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(RS_SOURCE_DIR) / "assets";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rs::RegisterStageComponents();
  rs::Log::AddSink([](rs::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::unique_ptr<rs::Engine> engine = rs::MakeStageEngine();
  const rs::StageScene scene{.file = kAssets / "scenes" / "input.json",
                             .assets = kAssets,
                             .text = std::string(reinterpret_cast<const char*>(data), size)};
  if (rs::TryLoadStage(*engine, scene)) return 0;
  try {
    rs::RefuseUnplayableScene(*engine, scene.file.string(), {});
  } catch (const rs::SceneError&) {
    return 0;
  }
  for (int frame = 0; frame < 3; ++frame) engine->Step(1.0f / 60.0f);
  return 0;
}
