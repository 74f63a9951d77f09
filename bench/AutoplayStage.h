#pragma once

// The default stage played in a benchmark's own process the way the headless runner plays it
// under autoplay: bench_game's BM_DefaultStageAutoplay, and the yardstick bench_runner sets
// beside the runner's own process.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "game/StageBringUp.h"
#include "game/flow/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/video/VideoPlayer.h"

namespace rs::bench {

inline std::filesystem::path SourceAssets() {
  return std::filesystem::path(RS_SOURCE_DIR) / "assets";
}

/// Info lines are dropped, as the runner does with tracing off; the rest go to standard error.
struct QuietLog {
  QuietLog()
      : sink(Log::AddSink([](LogLevel level, std::string_view text) {
          if (level != LogLevel::Info)
            std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
        })) {}
  ~QuietLog() { Log::RemoveSink(sink); }
  int sink;
};

/// The default stage loaded headless, driven the way the runner drives it under autoplay.
struct DefaultStage {
  DefaultStage() {
    PrepareStage();
    VideoPlayer::SetPicturesDrawn(false);  // as the headless runner: nothing draws them
    LoadStage(engine, StageScene::Default(SourceAssets()));
  }
  void Frame() {
    InputState::BeginFrame();
    autoPlayer.BeforeFrame(engine, true);
    engine.Step(1.0f / 60.0f);
  }
  QuietLog quiet;
  Engine engine;
  AutoPlayer autoPlayer;
};

}  // namespace rs::bench
