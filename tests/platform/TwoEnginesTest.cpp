// Two engines in one process: a scene preview beside the running game, stepped in turns.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/SoundPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/PhoneBridge.h"
#include "platform/device/Screen.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/EngineComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace rs {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Reports, every frame, what the engine-style static calls show it.
class Probe : public Component {
 public:
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++presses;
    mainCamera = Camera::Main();
    RaycastHit hit;
    hitName = Physics::Raycast(Vector3(0, 0, -10), Vector3(0, 0, 1), hit)
                  ? hit.collider->GetGameObject().Name()
                  : "";
    Trace::Emit("probe", {{"who", Name()}, {"presses", presses}, {"hit", hitName}});
  }

  int presses = 0;
  Camera* mainCamera = nullptr;
  std::string hitName;
};

class ClickCounter : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

/// One engine's small scene: a main camera, a box on the camera's axis, a canvas with a button
/// in the middle of the screen, and a probe; names start with `who`.
struct World {
  explicit World(std::string who, int screenWidth = 1080, int screenHeight = 1920)
      : engine(std::make_unique<Engine>()) {
    RegisterEngineComponents();  // presses reach the event system of the engine they are for
    const Engine::Scope scope(*engine);
    Screen::SetSize(screenWidth, screenHeight);
    GameObject& cameraObject = engine->CreateObject(who + "Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(Vector3(0, 0, -10));
    camera = &cameraObject.AddComponent<Camera>();
    box = &engine->CreateObject(who + "Box");
    box->AddComponent<BoxCollider>();

    GameObject& canvasObject = engine->CreateObject(who + "Canvas");
    RectTransform& canvasRect = RectTransform::Require(canvasObject);
    canvasObject.AddComponent<Canvas>();
    GameObject& buttonObject = engine->CreateObject(who + "Button", &canvasRect);
    RectTransform& buttonRect = RectTransform::Require(buttonObject);
    buttonRect.SetSizeDelta(Vector2(200, 200));
    buttonObject.AddComponent<Image>();
    button = &buttonObject.AddComponent<ClickCounter>();

    probe = &engine->CreateObject(who + "Probe").AddComponent<Probe>();
  }

  /// One frame; `input` runs as the frame begins, where backends report input.
  void Step(const std::function<void()>& input = {}) {
    engine->onFrameBegin = [&] {
      InputState::BeginFrame();
      if (input) input();
    };
    engine->Step(kDt);
    engine->onFrameBegin = nullptr;
  }
  /// Presses at the screen's centre in one frame and releases in the next.
  void Tap() {
    const Vector2 centre(Screen::Width(*engine) / 2.0f, Screen::Height(*engine) / 2.0f);
    Step([&] { InputState::PointerDown(centre); });
    Step([&] { InputState::PointerUp(centre); });
  }

  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  GameObject* box = nullptr;
  ClickCounter* button = nullptr;
  Probe* probe = nullptr;
};

/// Collects error lines while alive.
struct ErrorLog {
  ErrorLog()
      : sink(Log::AddSink([this](LogLevel level, std::string_view text) {
          if (level == LogLevel::Error) lines.emplace_back(text);
        })) {}
  ~ErrorLog() { Log::RemoveSink(sink); }
  std::vector<std::string> lines;
  int sink;
};

/// Collects the probe lines of the engine whose names start with `who`.
struct ProbeTrace {
  explicit ProbeTrace(std::string who) {
    Trace::SetSink([this, who](const std::string& line, const Trace::Fields& event) {
      if (event.Text("ev") != "probe") return;
      (event.Text("who").starts_with(who) ? lines : others).push_back(line);
      if (!event.Text("who").starts_with(who)) otherEvents.push_back(event);
    });
  }
  ~ProbeTrace() { Trace::SetSink(nullptr); }
  std::vector<std::string> lines;
  std::vector<std::string> others;
  std::vector<Trace::Fields> otherEvents;
};

/// The game's frames: two idle, a tap, three idle.
void PlayGame(World& game, const std::function<void()>& betweenFrames) {
  auto frame = [&](const std::function<void()>& input) {
    game.Step(input);
    betweenFrames();
  };
  const Vector2 centre(540, 960);
  frame({});
  frame({});
  frame([&] { InputState::PointerDown(centre); });
  frame([&] { InputState::PointerUp(centre); });
  for (int i = 0; i < 3; ++i) frame({});
}

TEST(TwoEngines, EachSeesOnlyItsOwnInputCamerasPhysicsCanvasesAndIds) {
  World game("Game");
  World preview("Preview", 540, 960);
  game.Step();
  preview.Step();

  game.Tap();
  preview.Step();
  EXPECT_EQ(game.probe->presses, 1);
  EXPECT_EQ(game.button->clicks, 1);
  EXPECT_EQ(preview.probe->presses, 0);
  EXPECT_EQ(preview.button->clicks, 0);
  preview.Tap();  // at its own, smaller screen's centre
  game.Step();
  EXPECT_EQ(preview.probe->presses, 1);
  EXPECT_EQ(preview.button->clicks, 1);
  EXPECT_EQ(game.probe->presses, 1);
  EXPECT_EQ(game.button->clicks, 1);

  EXPECT_EQ(game.probe->mainCamera, game.camera);
  EXPECT_EQ(preview.probe->mainCamera, preview.camera);
  EXPECT_EQ(game.probe->hitName, "GameBox");
  EXPECT_EQ(preview.probe->hitName, "PreviewBox");
  EXPECT_EQ(game.camera->PixelWidth(), 1080);
  EXPECT_EQ(preview.camera->PixelWidth(), 540);

  const uint32_t gameWorld = game.engine->WorldSlot();
  const uint32_t previewWorld = preview.engine->WorldSlot();
  EXPECT_NE(gameWorld, previewWorld);
  for (const GameObject* object : {game.box, &game.camera->GetGameObject()})
    EXPECT_EQ(object->Id().World(), gameWorld);
  for (const GameObject* object : {preview.box, &preview.camera->GetGameObject()})
    EXPECT_EQ(object->Id().World(), previewWorld);
  EXPECT_EQ(Handle<GameObject>(game.box).Get(), game.box);
  EXPECT_EQ(Handle<GameObject>(preview.box).Get(), preview.box);
}

TEST(TwoEngines, SettingsMadeInOneEngineStayInIt) {
  World game("Game");
  World preview("Preview");
  {
    const Engine::Scope scope(*preview.engine);
    Screen::SetSize(320, 240);
    Screen::SetDpi(160);
    Physics::SetGravity(Vector3(0, -1, 0));
    SoundPool::UseBackend(AudioBackend::Sdl);
    Application::Quit();
  }
  const Engine::Scope scope(*game.engine);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_EQ(Screen::Dpi(), 400);
  EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
  EXPECT_EQ(SoundPool::CurrentBackend(), AudioBackend::Silent);
  EXPECT_FALSE(Application::IsQuitting());
  const Engine::Scope inner(*preview.engine);
  EXPECT_EQ(Screen::Width(), 320);
  EXPECT_EQ(Physics::Gravity(), Vector3(0, -1, 0));
  EXPECT_EQ(SoundPool::CurrentBackend(), AudioBackend::Sdl);
  EXPECT_TRUE(Application::IsQuitting());
}

int previewListenerPresses = 0;

TEST(TwoEngines, DeviceAnswersAndPointerListenersSetInsideOneEngineStayInIt) {
  World game("Game");
  const std::string locale = PhoneBridge::DefaultLocale();
  const std::string productName = Application::ProductName();
  const bool runInBackground = Application::RunInBackground();
  // Set while the game is the only engine: the device's answers, where the preview starts.
  PhoneBridge::SetInstalledPackages({"com.studio.other"});
  auto preview = std::make_unique<World>("Preview");
  {
    const Engine::Scope scope(*preview->engine);
    EXPECT_TRUE(PhoneBridge::IsPackageInstalled("com.studio.other"));
    PhoneBridge::SetInstalledPackages({});
    PhoneBridge::SetDefaultLocale("ja_JP.UTF-8");
    Application::SetProductName("Preview");
    Application::SetRunInBackground(!runInBackground);
    InputState::SetPointerListener([](Vector2, bool down) { previewListenerPresses += down; });
  }
  {
    const Engine::Scope scope(*game.engine);
    EXPECT_TRUE(PhoneBridge::IsPackageInstalled("com.studio.other"));
    EXPECT_EQ(PhoneBridge::DefaultLocale(), locale);
    EXPECT_EQ(Application::ProductName(), productName);
    EXPECT_EQ(Application::RunInBackground(), runInBackground);
  }
  // The preview's own listener takes its presses; the game's still reach its user interface.
  preview->Tap();
  game.Tap();
  EXPECT_EQ(previewListenerPresses, 1);
  EXPECT_EQ(preview->button->clicks, 0);
  EXPECT_EQ(game.button->clicks, 1);
  {
    const Engine::Scope scope(*preview->engine);
    EXPECT_EQ(PhoneBridge::DefaultCountry(), "JP");
    EXPECT_EQ(Application::ProductName(), "Preview");
  }
  preview.reset();
  PhoneBridge::SetInstalledPackages({});
}

TEST(TwoEngines, CurrentIsTheInnermostScopeElseTheOnlyEngineAlive) {
  auto first = std::make_unique<Engine>();
  EXPECT_EQ(Engine::Current(), first.get());  // the only one, no scope needed
  Engine second;
  EXPECT_EQ(Engine::Current(), nullptr);
  {
    const Engine::Scope outer(second);
    EXPECT_EQ(Engine::Current(), &second);
    {
      const Engine::Scope inner(*first);
      EXPECT_EQ(Engine::Current(), first.get());
    }
    EXPECT_EQ(Engine::Current(), &second);
  }
  EXPECT_EQ(Engine::Current(), nullptr);

  // Inside a frame the current engine is the one stepping, whichever was made last.
  Engine* seen = nullptr;
  first->onFrameBegin = [&] { seen = Engine::Current(); };
  first->Step(kDt);
  EXPECT_EQ(seen, first.get());

  first.reset();
  EXPECT_EQ(Engine::Current(), &second);
}

TEST(TwoEngines, StaticCallsOutsideAnyFrameLogOneErrorEachAndDoNothing) {
  World game("Game");
  World preview("Preview");
  game.Step();
  preview.Step();
  ErrorLog errors;
  struct Case {
    const char* call;
    std::function<bool()> neutral;  // true when the call gave its neutral result
  };
  const Case cases[] = {
      {"Camera::Main", [] { return Camera::Main() == nullptr; }},
      {"Physics::Raycast",
       [] {
         RaycastHit hit;
         return !Physics::Raycast(Vector3(0, 0, -10), Vector3(0, 0, 1), hit);
       }},
      {"Input::GetMouseButton", [] { return !Input::GetMouseButton(0); }},
      {"InputState::PointerDown",
       [] {
         InputState::PointerDown(Vector2(540, 960));
         return true;
       }},
      {"Screen::Width", [] { return Screen::Width() == 1080; }},
      {"EventSystem::Current", [] { return EventSystem::Current() == nullptr; }},
      {"SoundPool::CurrentBackend",
       [] { return SoundPool::CurrentBackend() == AudioBackend::Silent; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    errors.lines.clear();
    EXPECT_TRUE(c.neutral());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(c.call), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("2 engines are alive and none is running"), std::string::npos)
        << errors.lines[0];
  }
  // The press given to no engine reached neither, and frames stepped in turns log nothing.
  errors.lines.clear();
  game.Step();
  preview.Step();
  EXPECT_EQ(game.probe->presses, 0);
  EXPECT_EQ(preview.probe->presses, 0);
  EXPECT_TRUE(errors.lines.empty()) << errors.lines[0];
}

TEST(TwoEngines, DestroyingThePreviewLeavesTheGameStepping) {
  // The game alone first: its trace is what it must stay.
  std::vector<std::string> alone;
  {
    ProbeTrace trace("Game");
    World game("Game");
    PlayGame(game, [] {});
    alone = trace.lines;
  }
  ASSERT_EQ(alone.size(), 7u);

  ProbeTrace trace("Game");
  World game("Game");
  auto preview = std::make_unique<World>("Preview");
  const Handle<GameObject> previewBox(preview->box);
  const Handle<Camera> previewCamera(preview->camera);
  int gameFrames = 0;
  PlayGame(game, [&] {
    ++gameFrames;
    if (preview) {
      // The preview runs at its own pace: two frames per frame of the game.
      preview->Step();
      preview->Step();
    }
    if (gameFrames == 3) preview.reset();
  });
  EXPECT_EQ(trace.lines, alone);
  // The preview's lines carry its own frame numbers.
  ASSERT_EQ(trace.otherEvents.size(), 6u);
  EXPECT_EQ(trace.otherEvents.back().Number("frame"), 6);
  EXPECT_EQ(game.probe->presses, 1);
  EXPECT_EQ(game.button->clicks, 1);

  EXPECT_FALSE(previewBox);
  EXPECT_FALSE(previewCamera);
  // A new engine takes the freed world slot; ids of the gone one still name nothing.
  World next("Next");
  EXPECT_EQ(next.box->Id().World(), previewBox.Id().World());
  EXPECT_FALSE(previewBox);
  EXPECT_FALSE(previewCamera);
  EXPECT_EQ(Handle<GameObject>(next.box).Get(), next.box);
}

// The velocities of a burst of the second particle system made in `game`; `preview` (when
// given) makes systems of its own in between.
std::vector<Vector3> SecondBurst(Engine& game, Engine* preview) {
  game.CreateObject("First").AddComponent<ParticleSystem>();
  if (preview)
    for (int i = 0; i < 3; ++i) preview->CreateObject("Other").AddComponent<ParticleSystem>();
  ParticleSystem& second = game.CreateObject("Second").AddComponent<ParticleSystem>();
  second.Emit(4);
  std::vector<Vector3> velocities;
  for (const Particle& p : second.Particles()) velocities.push_back(p.velocity);
  return velocities;
}

TEST(TwoEngines, ParticleStreamsFollowTheirOwnEnginesOrderOfMaking) {
  std::vector<Vector3> alone;
  {
    Engine game;
    alone = SecondBurst(game, nullptr);
  }
  Engine game;
  Engine preview;
  EXPECT_EQ(SecondBurst(game, &preview), alone);
}

TEST(TwoEngines, AtMostTheNamedNumberOfEnginesLiveAtOnce) {
  std::vector<std::unique_ptr<Engine>> engines;
  for (uint32_t i = 0; i < kMaxEngines; ++i) engines.push_back(std::make_unique<Engine>());
  try {
    Engine extra;
    FAIL() << "a ninth engine was made";
  } catch (const std::length_error& e) {
    EXPECT_NE(std::string(e.what()).find("8 engines are alive already"), std::string::npos)
        << e.what();
  }
  engines.pop_back();
  EXPECT_NO_THROW(Engine{});
}

TEST(TwoEngines, AnObjectOutlivingItsEngineReadsAsGone) {
  std::unique_ptr<GameObject> kept;
  Handle<GameObject> handle;
  {
    Engine engine;
    kept = engine.CreateDetached("Kept");
    handle = kept.get();
    EXPECT_TRUE(handle);
  }
  EXPECT_FALSE(handle);
  Engine next;
  GameObject& fresh = next.CreateObject("Fresh");
  kept.reset();  // its late removal leaves the new engine's objects alone
  EXPECT_EQ(Handle<GameObject>(fresh).Get(), &fresh);
}

}  // namespace
}  // namespace rs
