// Scene files as a designer could write them: loaded into a fresh engine with the game's
// components, as if they were assets/scenes/input.json (so they can name the templates, sounds
// and fonts there), then stepped a few frames. A bad file must end in SceneError, nothing else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "framework/ui/FrameworkUiComponents.h"
#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(RS_SOURCE_DIR) / "assets";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rs::RegisterEngineComponents();
  rs::RegisterFrameworkUiComponents();
  rs::RegisterGameComponents();
  rs::Log::AddSink([](rs::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rs::Engine engine;
  engine.onDraw = [] { rs::Canvas::UpdateCanvases(); };
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (rs::SceneLoader::TryLoadText(engine, text, kAssets / "scenes" / "input.json", kAssets,
                                   rs::ApplySceneSettings))
    return 0;
  for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 60.0f);
  return 0;
}
