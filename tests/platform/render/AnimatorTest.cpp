#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "tests/support/Fields.h"

namespace rs {
namespace {

// An enemy-like rig: a body that bobs while idle, runs on a bool, dies on a trigger (which
// switches the detector on), and attacks on a trigger from any state.
const char* kRig = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "loop": true, "clip": {"length": 1, "tracks": [
      {"path": "Body", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]]}]}},
    {"name": "Run", "loop": true, "clip": {"length": 0.5, "tracks": []}},
    {"name": "Attack", "clip": {"length": 0.4, "tracks": [
      {"path": "Body", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [0.4, [40, 0, 0]]]}]}},
    {"name": "Death", "clip": {"length": 0.5, "tracks": [
      {"path": "Body/Detector", "property": "active", "keys": [[0, false], [0.25, true]]},
      {"path": ".", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.5, [1, 0.5, 1]]]}]}}
  ],
  "transitions": [
    {"from": "Any", "to": "Attack", "trigger": "Attack"},
    {"from": "Any", "to": "Death", "trigger": "Death"},
    {"from": "Idle", "to": "Run", "bool": "Run"},
    {"from": "Run", "to": "Idle", "bool": "Run", "value": false},
    {"from": "Attack", "to": "Idle", "exitTime": 1}
  ]
})";

class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override {
    GameObject& root = engine.CreateObject("Enemy");
    body = &engine.CreateObject("Body", &root.GetTransform());
    detector = &engine.CreateObject("Detector", &body->GetTransform());
    detector->SetActive(false);
    animator = &root.AddComponent<Animator>();
    test::SetFields(*animator, nlohmann::json::parse(kRig));
    root.SetActive(false);
    root.SetActive(true);  // enabled with its states in place
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(0.05f);
  }

  Engine engine;
  GameObject* body = nullptr;
  GameObject* detector = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ClipsSampleBetweenKeysAndLoop) {
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  struct Case {
    int frames;  // of 0.05 s, from the start
    float y;
  };
  const Case cases[] = {{1, 0.1f}, {5, 0.5f}, {8, 0.8f}, {10, 1.0f}, {20, 0.0f}, {25, 0.5f}};
  int done = 0;
  for (const Case& c : cases) {
    Frames(c.frames - done);
    done = c.frames;
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, c.y, 1e-4f) << c.frames;
  }
}

TEST_F(AnimatorTest, TransitionsFollowBoolsTriggersAndExitTimes) {
  struct Step {
    const char* action;  // "bool+", "bool-", a trigger name or "" to just play on
    int frames;
    const char* state;
  };
  const Step steps[] = {
      {"bool+", 1, "Run"},     {"", 3, "Run"},          {"bool-", 1, "Idle"},
      {"Attack", 1, "Attack"}, {"", 7, "Attack"},       {"", 1, "Idle"},  // exit time: 0.4 s
      {"Attack", 2, "Attack"}, {"Attack", 1, "Attack"},  // a trigger restarts the state
  };
  for (const Step& s : steps) {
    const std::string action = s.action;
    if (action == "bool+") animator->SetBool("Run", true);
    if (action == "bool-") animator->SetBool("Run", false);
    if (action == "Attack") animator->SetTrigger("Attack");
    Frames(s.frames);
    EXPECT_EQ(animator->CurrentStateName(), s.state) << action << " then " << s.frames;
  }
  EXPECT_FLOAT_EQ(animator->StateTime(), 0);
  EXPECT_FALSE(animator->IsTriggerSet("Attack"));  // consumed by the transition

  // A trigger that no transition uses stays set.
  animator->SetTrigger("Unused");
  Frames(3);
  EXPECT_TRUE(animator->IsTriggerSet("Unused"));
}

TEST_F(AnimatorTest, ActiveTracksSwitchAtTheirKeysAndFinishedClipsLetGo) {
  animator->SetTrigger("Death");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Death");
  EXPECT_FALSE(detector->ActiveSelf());
  Frames(5);  // past the key at 0.25 s
  EXPECT_TRUE(detector->ActiveSelf());
  EXPECT_NEAR(animator->GetTransform().LocalScale().y, 0.5f + 0.5f * (1 - 0.25f / 0.5f), 1e-4f);
  Frames(10);  // the clip ends and holds its last values
  EXPECT_NEAR(animator->GetTransform().LocalScale().y, 0.5f, 1e-4f);
  // Code may switch a target off after its key; the held clip does not switch it back.
  detector->SetActive(false);
  animator->GetTransform().SetLocalScale(Vector3(2));
  Frames(3);
  EXPECT_FALSE(detector->ActiveSelf());
  EXPECT_EQ(animator->GetTransform().LocalScale(), Vector3(2));
}

TEST_F(AnimatorTest, ReenablingRestartsTheDefaultStateWithParametersCleared) {
  animator->SetBool("Run", true);
  animator->SetTrigger("Unused");
  Frames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  animator->GetGameObject().SetActive(false);
  animator->GetGameObject().SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_FALSE(animator->IsTriggerSet("Unused"));
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Tools build states and transitions through the accessors while the animator runs; what they
// add is taken from the next frame on.
TEST_F(AnimatorTest, StatesAndTransitionsAddedWhileEnabledAreUsed) {
  AnimatorState dance;
  dance.name = "Dance";
  dance.loop = true;
  dance.clip.length = 1;
  animator->States().push_back(dance);
  AnimatorTransition toDance;
  toDance.from = "Idle";
  toDance.to = "Dance";
  toDance.trigger = "Dance";
  animator->Transitions().push_back(toDance);
  animator->SetTrigger("Dance");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Dance");

  AnimatorTransition back;
  back.from = "Dance";
  back.to = "Idle";
  back.boolName = "Stop";
  animator->Transitions().push_back(back);
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Dance");
  animator->SetBool("Stop", true);
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Tracks marked visual drive their targets only while the engine's frames are drawn; the other
// tracks of the same clip play headless too.
TEST(AnimatorVisualTest, VisualTracksMoveTheirTargetsOnlyWhileDrawn) {
  Engine engine;
  GameObject& root = engine.CreateObject("Unit");
  GameObject& arm = engine.CreateObject("Arm", &root.GetTransform());
  Animator& animator = root.AddComponent<Animator>();
  test::SetFields(animator, nlohmann::json::parse(R"({
    "defaultState": "Mixed",
    "states": [
      {"name": "Mixed", "loop": true, "clip": {"length": 1, "tracks": [
        {"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]],
         "visual": true},
        {"path": ".", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]}]}},
      {"name": "Wave", "loop": true, "clip": {"length": 1, "tracks": [
        {"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]]],
         "visual": true}]}}
    ],
    "transitions": [{"from": "Any", "to": "Wave", "trigger": "Wave"}]
  })"));
  root.SetActive(false);
  root.SetActive(true);
  for (int i = 0; i < 5; ++i) engine.Step(0.1f);
  EXPECT_NEAR(root.GetTransform().LocalScale().x, 2.0f, 1e-4f);
  EXPECT_EQ(arm.GetTransform().LocalPosition(), Vector3(0, 0, 0));

  engine.SetDrawn(true);
  engine.Step(0.1f);
  EXPECT_NEAR(arm.GetTransform().LocalPosition().y, 1.2f, 1e-4f);

  // A clip of visual tracks only leaves headless targets where code put them.
  engine.SetDrawn(false);
  animator.SetTrigger("Wave");
  engine.Step(0.1f);
  arm.GetTransform().SetLocalPosition(Vector3(5, 0, 0));
  for (int i = 0; i < 3; ++i) engine.Step(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Wave");
  EXPECT_EQ(arm.GetTransform().LocalPosition(), Vector3(5, 0, 0));
  engine.SetDrawn(true);
  engine.Step(0.1f);
  EXPECT_NEAR(arm.GetTransform().LocalPosition().y, 4 * 0.4f, 1e-4f);
}

TEST(AnimatorFieldsTest, BadKeysFailWhereTheyAre) {
  Engine engine;
  Animator& animator = engine.CreateObject("A").AddComponent<Animator>();
  const char* bad[] = {
      R"({"states": [{"name": "S", "clip": {"tracks": [{"keys": [[0]]}]}}]})",
      R"({"states": [{"name": "S", "clip": {"tracks": [{"keys": [[0, "x"]]}]}}]})",
      R"({"states": [{"name": "S", "clip": {"tracks": [{"property": "color"}]}}]})",
      R"({"transitions": [{"to": "S", "trigger": 3}]})",
  };
  for (const char* text : bad)
    EXPECT_THROW(test::SetFields(animator, nlohmann::json::parse(text)), std::runtime_error)
        << text;
}

}  // namespace
}  // namespace rs
