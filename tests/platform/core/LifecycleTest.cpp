#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/support/Recorder.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }
  Engine engine;
};

// A detached tree added at once: every Awake/OnEnable runs, parents before children, and every
// Start waits for the frame; Update follows Start.
TEST_F(LifecycleTest, AwakeOfEveryComponentBeforeAnyStart) {
  auto root = engine.CreateDetached("A");
  root->AddComponent<Recorder>();
  GameObject& rootRef = *root;
  engine.AddToScene(engine.CreateDetached("B"), &rootRef.GetTransform()).AddComponent<Recorder>();
  engine.AddToScene(std::move(root));
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  Calls().clear();
  engine.Time().SetFixedDeltaTime(1.0f);  // no fixed step in a 1/60 s frame
  engine.Step(1 / 60.f);
  EXPECT_EQ(Calls(), (Strings{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                              "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwakenedWhenFirstActivated) {
  auto tree = engine.CreateDetached("A");
  tree->AddComponent<Recorder>();
  tree->SetActive(false);
  GameObject& a = engine.AddToScene(std::move(tree));
  engine.Step(0.01f);
  EXPECT_TRUE(Calls().empty());
  a.SetActive(true);
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable"}));
  a.SetActive(false);
  a.SetActive(true);
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndSkipsTheirUpdates) {
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B", &a.GetTransform());
  b.AddComponent<Recorder>();
  engine.Step(0.01f);
  Calls().clear();
  a.SetActive(false);
  EXPECT_FALSE(b.ActiveInHierarchy());
  EXPECT_TRUE(b.ActiveSelf());
  engine.Step(0.01f);
  EXPECT_EQ(Calls(), (Strings{"B.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakenedButNotEnabledOrStarted) {
  auto tree = engine.CreateDetached("A");
  tree->AddComponent<Recorder>().SetEnabled(false);
  engine.AddToScene(std::move(tree));
  engine.Step(0.01f);
  EXPECT_EQ(Calls(), (Strings{"A.Awake"}));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
  GameObject& a = engine.CreateObject("A");
  auto& recorder = a.AddComponent<Recorder>();
  recorder.recordFrames = false;
  Handle<GameObject> handle(a);
  engine.Step(0.01f);
  engine.Destroy(a);
  EXPECT_TRUE(handle);  // still there until the frame ends
  engine.Step(0.01f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsScaledTime) {
  GameObject& a = engine.CreateObject("A");
  Handle<GameObject> handle(a);
  engine.Destroy(a, 0.1f);
  engine.Time().SetTimeScale(0);
  for (int i = 0; i < 20; ++i) engine.Step(0.02f);
  EXPECT_TRUE(handle);
  engine.Time().SetTimeScale(1);
  for (int i = 0; i < 4; ++i) engine.Step(0.02f);
  EXPECT_TRUE(handle);
  engine.Step(0.03f);
  EXPECT_FALSE(handle);
}

struct Linker : Component {
  Handle<GameObject> target;
  static void Reflect(FieldList<Linker>& f) { f.Field("target", &Linker::target); }
};

TEST_F(LifecycleTest, InstantiateCopiesTheTreeWithCloneSuffixAndInnerReferences) {
  GameObject& outside = engine.CreateObject("Outside");
  GameObject& gun = engine.AddTemplate(engine.CreateDetached("Gun"));
  GameObject& child = engine.AddToScene(engine.CreateDetached("Child"), &gun.GetTransform());
  gun.AddComponent<Linker>().target = child;
  child.AddComponent<Linker>().target = outside;
  child.AddComponent<Recorder>();
  EXPECT_TRUE(Calls().empty());  // templates never run

  GameObject& copy = engine.Instantiate(gun);
  EXPECT_EQ(copy.Name(), "Gun(Clone)");
  ASSERT_EQ(copy.Children().size(), 1u);
  GameObject& copiedChild = *copy.Children()[0];
  EXPECT_EQ(copiedChild.Name(), "Child");
  EXPECT_EQ(copy.GetComponent<Linker>()->target.Get(), &copiedChild);
  EXPECT_EQ(copiedChild.GetComponent<Linker>()->target.Get(), &outside);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_FALSE(gun.ActiveInHierarchy());
  EXPECT_EQ(Calls(), (Strings{"Child.Awake", "Child.OnEnable"}));
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  engine.CreateObject("Bad").AddComponent<Thrower>();
  engine.CreateObject("Good").AddComponent<Recorder>();
  engine.Step(0.01f);
  Log::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Exception in Update of Bad: boom");
  EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Good.Update"), Calls().end());
}

}  // namespace
}  // namespace rs::test
