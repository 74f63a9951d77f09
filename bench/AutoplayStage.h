#pragma once

// The default stage played in a benchmark's own process the way the headless runner plays it
// under autoplay: bench_game's BM_DefaultStageAutoplay, and, set up in folders of its own as the
// runner sets up its stage, the yardstick bench_runner sets beside the runner's own process.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "framework/services/GameManager.h"
#include "game/StageBringUp.h"
#include "game/flow/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/CacheFolder.h"
#include "platform/input/InputState.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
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

/// Where a stage keeps its preferences and downloads, as the runner's --data-dir and
/// --cache-dir.
struct StageFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
};

/// The default stage loaded headless, driven the way the runner drives it under autoplay.
struct DefaultStage {
  DefaultStage() {
    PrepareStage();
    VideoPlayer::SetPicturesDrawn(false);  // as the headless runner: nothing draws them
    LoadStage(engine, StageScene::Default(SourceAssets()));
  }
  /// Set up as `railstrike --headless --autoplay --seed 1` sets up its stage in `folders`: its
  /// preferences stored there and committed as the runs go, the house ads' files downloaded into
  /// the cache folder, the packaged assets as the data path, the network reachable.
  explicit DefaultStage(const StageFolders& folders) {
    PrepareStage();
    VideoPlayer::SetPicturesDrawn(false);
    Random::InitState(1);
    {
      Engine::Scope scope(engine);
      PrepareDataDir(folders.data);
      PlayerPrefs::Open(engine, folders.data);
      PrepareCacheFolder(folders.cache);
      Application::SetTemporaryCachePath(folders.cache.string());
      Application::SetDataPath(SourceAssets().string());
      Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
      GameManager::RunOnStart();
    }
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
