#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/ui/LogoScreen.h"
#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"

namespace rs::test {

/// The default scene on a 1080x1920 portrait screen, online, stepped at 60 frames a second
/// with its trace collected; taps go through the real input path.
class DefaultScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    Screen::SetSize(1080, 1920);
    InputState::Reset();
    Application::ResetQuit();
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetDataPath(std::string(RS_SOURCE_DIR) + "/assets");
    Trace::SetSink(
        [this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
  }
  void TearDown() override {
    Trace::SetSink(nullptr);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::ResetQuit();
  }
  /// Loads the scene into `target`, its preferences in `dataDir` when one is given.
  void Load(Engine& target, const std::filesystem::path& dataDir = {}) {
    if (!dataDir.empty()) PlayerPrefs::Open(target, dataDir);
    SceneLoader::Load(target, std::string(RS_SOURCE_DIR) + "/assets/scenes/main.json",
                      std::string(RS_SOURCE_DIR) + "/assets", ApplySceneSettings);
  }

  void Frame() {
    InputState::BeginFrame();
    engine.Step(kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Steps until the start-up logo has gone and the title takes presses.
  void PastLogo() {
    for (int i = 0; i < 300 && LogoScreen::Active(); ++i) Frame();
    ASSERT_FALSE(LogoScreen::Active());
  }
  /// Presses at a screen point (origin bottom-left) in one frame and releases in the next.
  void Tap(Vector2 at) {
    InputState::BeginFrame();
    InputState::PointerDown(at);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::PointerUp(at);
    engine.Step(kDt);
  }
  /// Taps the middle of the element at `path` (a screen-space canvas: world = screen pixels).
  void TapOn(const std::string& path) {
    GameObject* target = engine.Find(path);
    ASSERT_NE(target, nullptr) << path;
    const Vector3 at = target->GetTransform().Position();
    Tap(Vector2(at.x, at.y));
  }
  void BackKey() {
    InputState::BeginFrame();
    InputState::KeyDown(KeyCode::Escape);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::KeyUp(KeyCode::Escape);
    engine.Step(kDt);
  }
  bool Shown(const std::string& path) {
    GameObject* object = engine.Find(path);
    return object && object->ActiveInHierarchy();
  }
  /// Trace events of kind `ev` whose fields include every field of `match`.
  int Count(const std::string& ev, const nlohmann::json& match = nlohmann::json::object()) const {
    int n = 0;
    for (auto& e : events) {
      if (e["ev"] != ev) continue;
      bool all = true;
      for (auto& [key, value] : match.items()) all = all && e.value(key, nlohmann::json()) == value;
      n += all;
    }
    return n;
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (auto& e : events)
      if (e["ev"] == "open_url") urls.push_back(e["url"]);
    return urls;
  }

  std::vector<nlohmann::json> events;
  Engine engine;
};

}  // namespace rs::test
