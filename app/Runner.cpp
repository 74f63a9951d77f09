#include "app/Runner.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/FileWatcher.h"
#include "app/WatchError.h"
#include "framework/services/GameManager.h"
#include "game/StageBringUp.h"
#include "game/combat/Player.h"
#include "game/flow/AutoPlayer.h"
#include "game/flow/MainScene.h"
#include "game/flow/SceneCheck.h"
#include "platform/backends/headless/InputRecorder.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/core/LibrariesAhead.h"
#include "platform/core/Log.h"
#include "platform/core/OneLine.h"
#include "platform/core/StartupLog.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/CacheFolder.h"
#include "platform/device/DateTime.h"
#include "platform/device/PhoneBridge.h"
#include "platform/device/Screen.h"
#include "platform/host/Host.h"
#include "platform/input/InputState.h"
#include "platform/math/Random.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Texture.h"
#include "platform/video/VideoPlayer.h"

namespace rs {

Runner::Runner(Options options, HostOpener openHost)
    : options_(std::move(options)),
      openHost_(std::move(openHost)),
      assets_(AssetFolder::Find(options_.assets)) {}

Runner::~Runner() = default;

void Runner::OpenTrace() {
  if (!options_.trace.empty()) trace_ = TraceFile(options_.trace);
}

bool Runner::CloseTrace() {
  trace_.Close();
  if (trace_.Error().empty()) return true;
  std::cerr << "railstrike: " << trace_.Error() << '\n';
  return false;
}

void Runner::OpenPreferences(Engine& engine) const {
  // --check only reads the scene: it keeps the preferences in memory and writes nothing.
  if (options_.check) return;
  std::filesystem::path dir;
  try {
    dir = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
    PrepareDataDir(dir);
  } catch (const StorageError& e) {
    throw BadOption(std::string(options_.dataDir.empty() ? "" : "--data-dir: ") + e.what());
  }
  PlayerPrefs::Open(engine, dir);
}

void Runner::OpenCacheFolder() const {
  const std::filesystem::path folder =
      options_.cacheDir.empty() ? DefaultCacheFolder() : std::filesystem::path(options_.cacheDir);
  // --check only reads the scene: it makes no folder.
  if (!options_.check) {
    try {
      PrepareCacheFolder(folder);
    } catch (const CacheFolderError& e) {
      throw BadOption(std::string(options_.cacheDir.empty() ? "" : "--cache-dir: ") + e.what());
    }
  }
  Application::SetTemporaryCachePath(folder.string());
}

void Runner::ApplyDeviceOptions(const Host& host) const {
  Application::SetDataPath(assets_.Root().string());
  Application::SetInternetReachability(options_.offline
                                           ? NetworkReachability::NotReachable
                                           : NetworkReachability::ReachableViaLocalAreaNetwork);
  PhoneBridge::SetInstalledPackages(options_.installedPackages);
  WebRequest::SetTimeout(options_.netTimeout);
  Application::SetUrlHandler(host.MakeUrlHandler());
}

void Runner::WriteEvent(const std::string& line, const Trace::Fields& event) {
  const std::string ev(event.Text("ev"));
  ++counts_[ev];
  // A run begins when the player starts its ride and ends at its first finish or death.
  if (ev == "activate" && event.Text("unit") == playerName_) runOpen_ = true;
  if ((ev == "finish" || ev == "player_die") && runOpen_) {
    runOpen_ = false;
    ++finishedRuns_;
    outcome_ = ev == "finish" ? "won" : "lost";
  }
  trace_.Write(line);
}

void Runner::PrintSummary(long frames) const {
  auto count = [&](const char* ev) {
    auto it = counts_.find(ev);
    return it == counts_.end() ? 0L : it->second;
  };
  nlohmann::ordered_json summary;
  summary["outcome"] = outcome_;
  summary["frames"] = frames;
  summary["shots"] = count("shot");
  summary["hits"] = count("hit");
  summary["kills"] = count("die");
  summary["runs"] = finishedRuns_;
  std::cout << summary.dump() << std::endl;
}

void Runner::SaveRecording(Engine& engine) {
  {
    Engine::Scope scope(engine);
    InputState::SetObserver(nullptr);
  }
  recorder_->Save(options_.record);
  if (recorder_->EventCount() > InputScriptLimits::kMaxEvents)
    std::cerr << "railstrike: --record: " << recorder_->EventCount()
              << " events recorded; an input script replays at most "
              << InputScriptLimits::kMaxEvents << '\n';
}

int Runner::Check(const Engine& engine) const {
  const auto findings = CheckScene(engine);
  for (const auto& finding : findings) std::cout << finding.line << '\n';
  return findings.empty() ? 0 : 1;
}

long Runner::FrameLimit(size_t replayed) const {
  // A recorded session replays for as many frames as it had, unless told otherwise.
  if (replayed > 0 && !options_.framesGiven) return static_cast<long>(replayed);
  if (options_.autoplay && !options_.framesGiven)
    return static_cast<long>(options_.runs) * Options::kAutoplayFramesPerRun;
  return options_.frames;
}

long Runner::Play(Engine& engine, Host& host, FileWatcher* watcher) {
  std::optional<InputScript> script;
  if (!options_.input.empty()) script = InputScript::Load(assets_.File(options_.input).string());
  const size_t replayed = host.ReplayFrameTimes(script ? script->Deltas() : std::vector<float>{});
  AutoPlayer autoPlayer;
  float delta = options_.dt;
  // Input is fed as each frame begins, so presses and the clicks they make carry its number.
  engine.onFrameBegin = [&] {
    InputState::BeginFrame();
    if (recorder_) recorder_->BeginFrame(engine.Time().FrameCount(), delta);
    host.PollEvents();
    if (script) script->FeedFrame(engine.Time().FrameCount(), engine.Time().Time());
    if (options_.autoplay)
      autoPlayer.BeforeFrame(engine, autoPlayer.FinishedRuns() < options_.runs);
  };
  // A host that a person closes (a window) plays until then, unless --frames is given.
  const bool limited = !host.PlaysUntilClosed() || options_.framesGiven;
  const long limit = FrameLimit(replayed);
  long frames = 0;
  host.RunFrames([&] {
    if (limited && frames >= limit) return false;
    delta = host.NextDelta();
    engine.Step(delta);
    ++frames;
    if (!host.EndFrame()) return false;
    if (Application::IsQuitting()) return false;
    // The end screen stays up for a screenshot asked of a later frame.
    if (options_.autoplay && autoPlayer.FinishedRuns() >= options_.runs &&
        !host.ScreenshotPending())
      return false;
    if (!trace_.Error().empty()) return false;
    if (watcher && watcher->Changed()) {
      reloadWanted_ = true;
      return false;
    }
    return true;
  });
  engine.onFrameBegin = nullptr;
  autoplayCapReached_ = options_.autoplay && !options_.framesGiven && limited && frames >= limit &&
                        autoPlayer.FinishedRuns() < options_.runs;
  return frames;
}

std::unique_ptr<Engine> Runner::CreateStage() const {
  Random::InitState(options_.seed);
  std::unique_ptr<Engine> engine = MakeStageEngine();
  Engine::Scope scope(*engine);
  if (!options_.now.empty()) SetAppClock(*engine, *DateTime::Parse(options_.now));
  OpenPreferences(*engine);
  OpenCacheFolder();
  return engine;
}

void Runner::LoadStage(Engine& engine, Host& host) {
  Engine::Scope scope(engine);
  ApplyDeviceOptions(host);
  GameManager::RunOnStart();
  try {
    rs::LoadStage(engine, {.file = assets_.Scene(options_.scene),
                           .assets = assets_.Root(),
                           .overrides = options_.overrides});
    // A scene that would crash or stall the run is refused before its first frame; --check
    // lists every finding instead.
    if (!options_.check)
      RefuseUnplayableScene(engine, assets_.Scene(options_.scene).string(), options_.overrides);
  } catch (...) {
    // A scene that fails to load leaves the stored preferences as they were.
    PlayerPrefs::Store().DiscardPending();
    throw;
  }
  playerName_.clear();
  if (World* world = MainScene::GetWorld())
    if (Player* player = world->GetPlayer()) playerName_ = player->Name();
  host.Attach(engine);
  if (recorder_) {
    // Each start of the stage records afresh: the file holds the last one's session.
    *recorder_ = InputRecorder();
    InputState::SetObserver(recorder_.get());
  }
}

std::unique_ptr<FileWatcher> Runner::WatchStage() const {
  if (!options_.watch) return nullptr;
  std::vector<std::filesystem::path> folders{assets_.Root()};
  const std::filesystem::path scene = std::filesystem::absolute(assets_.Scene(options_.scene));
  const std::filesystem::path root = std::filesystem::absolute(assets_.Root());
  const auto [stop, _] = std::mismatch(root.begin(), root.end(), scene.begin(), scene.end());
  // A scene outside the assets folder brings its own folder of templates.
  if (stop != root.end()) folders.push_back(scene.parent_path());
  return std::make_unique<FileWatcher>(std::move(folders));
}

std::unique_ptr<Engine> Runner::ReloadStage(std::unique_ptr<Engine> running, Host& host) {
  std::unique_ptr<Engine> next;
  try {
    next = CreateStage();
    LoadStage(*next, host);
  } catch (const std::exception& e) {
    const std::string line = OneLine(e.what());
    std::cerr << "railstrike: --watch: " << line << '\n';
    next.reset();
    Engine::Scope scope(*running);
    ShowWatchError(*running, WatchErrorText(e, assets_.Scene(options_.scene).string()));
    return running;
  }
  std::cerr << "railstrike: --watch: reloaded " << assets_.Scene(options_.scene).string() << '\n';
  // The host shows `next` now (LoadStage attached it in place of `running`).
  running.reset();
  return next;
}

int Runner::Run() {
  // The screen options apply before the window opens, which takes its size from them.
  PrepareStage({options_.screenWidth, options_.screenHeight});
  if (options_.dpi > 0) Screen::SetDpi(static_cast<float>(options_.dpi));
  OpenTrace();
  // Hooked before anything that may log, so that the trace has every line from the first: a
  // damaged preference file is reported while the stage is made.
  // Without --trace the events are only counted for the summary: no line is written out.
  Trace::SetSink(
      [this](const std::string& line, const Trace::Fields& event) { WriteEvent(line, event); },
      !options_.trace.empty());
  const int logSink = Log::AddSink([](LogLevel level, std::string_view text) {
    Trace::Emit("log", {{"level", Log::LevelName(level)}, {"text", text}});
    if (level != LogLevel::Info) std::cerr << Log::Format(level, text) << '\n';
  });
  struct Unhook {
    int sink;
    ~Unhook() {
      Log::RemoveSink(sink);
      Trace::SetSink(nullptr);
    }
  } unhook{logSink};
  StartupLog::Mark("components registered, trace opened");

  // Made before the engine so that the host (SDL, for the window) goes only after the engine's
  // sound pools went.
  const std::unique_ptr<Host> host = openHost_(options_);
  // The libraries the set-up and the run need soon load beside them, one at a time in the order
  // needed: the image decoder's for the scene's images, curl for the house ads' first downloads,
  // and FFmpeg for the house ad's video every autoplayed run ends on. Asked for once the host is
  // open, so that they never hold up the window's own loading of its GL driver.
  Texture::LoadDecoderAhead();
  if (!options_.check) WebRequest::LoadLibraryAhead();
  if (options_.autoplay && !options_.check) VideoPlayer::LoadLibraryAhead();
  // Whichever way the run ends, it ends after those loads (see AwaitLibrariesLoadedAhead).
  struct AwaitLoads {
    ~AwaitLoads() { AwaitLibrariesLoadedAhead(); }
  } awaitLoads;
  // Where nothing shows the videos' pictures they are decoded without their pixels.
  VideoPlayer::SetPicturesDrawn(host->ShowsPictures());
  std::unique_ptr<Engine> engine = CreateStage();
  StartupLog::Mark("engine, preferences, cache folder");
  // The engine is detached from the host before it goes, however the run ends.
  struct Detach {
    Host& host;
    const std::unique_ptr<Engine>& engine;
    ~Detach() {
      if (engine) host.Detach(*engine);
    }
  } detach{*host, engine};

  if (!options_.record.empty()) recorder_ = std::make_unique<InputRecorder>();
  LoadStage(*engine, *host);
  StartupLog::Mark("scene loaded and awake");
  if (options_.check) {
    const int status = Check(*engine);
    return CloseTrace() ? status : 1;
  }

  const std::unique_ptr<FileWatcher> watcher = WatchStage();
  long frames = 0;
  for (;;) {
    frames += Play(*engine, *host, watcher.get());
    if (!watcher || !reloadWanted_) break;
    reloadWanted_ = false;
    engine = ReloadStage(std::move(engine), *host);
  }
  if (recorder_) SaveRecording(*engine);
  if (!CloseTrace()) return 1;
  PrintSummary(frames);
  if (!std::cout) {
    std::cerr << "railstrike: cannot write the summary to standard output\n";
    return 1;
  }
  if (autoplayCapReached_) {
    std::cerr << "railstrike: --autoplay: " << finishedRuns_ << " of " << options_.runs
              << " runs ended within " << frames << " frames, at most "
              << Options::kAutoplayFramesPerRun << " a run (--frames sets another limit)\n";
    return 1;
  }
  if (host->ScreenshotPending()) {
    std::cerr << "railstrike: the run ended at frame " << frames << ", before the screenshot frame "
              << options_.screenshotFrame << '\n';
    return 1;
  }
  return 0;
}

}  // namespace rs
