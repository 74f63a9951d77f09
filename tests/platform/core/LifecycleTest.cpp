#include <new>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/FatalError.h"
#include "platform/core/Log.h"
#include "platform/routines/Waits.h"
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

/// Overrides its hooks out of the engine's sight, as some framework bases do.
class HiddenHooks : public Component {
 protected:
  void Awake() override { Calls().push_back("Awake"); }
  void OnEnable() override { Calls().push_back("OnEnable"); }
  void Start() override { Calls().push_back("Start"); }
  void OnDisable() override { Calls().push_back("OnDisable"); }
  void OnDestroy() override { Calls().push_back("OnDestroy"); }
};

// Hooks that are overridden run wherever the override is declared.
TEST_F(LifecycleTest, OverriddenHooksRunWhetherPublicOrNot) {
  GameObject& a = engine.CreateObject("A");
  a.AddComponent<HiddenHooks>();
  engine.Step(0.01f);
  engine.DestroyImmediate(a);
  EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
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

// The phase a component reads after each step of its life, and the hooks those steps ran.
TEST_F(LifecycleTest, PhaseFollowsTheHooksThatRan) {
  using P = LifecyclePhase;
  auto tree = engine.CreateDetached("A");
  Recorder& r = tree->AddComponent<Recorder>();
  r.recordFrames = false;
  EXPECT_EQ(r.Phase(), P::Created);
  r.SetEnabled(false);
  GameObject& a = engine.AddToScene(std::move(tree));
  EXPECT_EQ(r.Phase(), P::Awakened);
  r.SetEnabled(true);
  EXPECT_EQ(r.Phase(), P::Enabled);
  r.SetEnabled(false);  // before its Start: Start stays owed
  EXPECT_EQ(r.Phase(), P::Awakened);
  r.SetEnabled(true);
  engine.Step(0.01f);
  EXPECT_EQ(r.Phase(), P::Started);
  a.SetActive(false);
  EXPECT_EQ(r.Phase(), P::Disabled);
  a.SetActive(true);
  EXPECT_EQ(r.Phase(), P::Started);
  engine.Step(0.01f);
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start",
                              "A.OnDisable", "A.OnEnable"}));
}

// A component that switches itself off in Start gets no frame until it is enabled again.
TEST_F(LifecycleTest, ComponentDisabledInItsStartUpdatesOnlyOnceEnabledAgain) {
  struct Shy : Recorder {
    void Start() override {
      Recorder::Start();
      SetEnabled(false);
    }
  };
  Shy& shy = engine.CreateObject("A").AddComponent<Shy>();
  engine.Time().SetFixedDeltaTime(1.0f);
  engine.Step(0.01f);
  EXPECT_EQ(shy.Phase(), LifecyclePhase::Disabled);
  shy.SetEnabled(true);
  engine.Step(0.01f);
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnEnable",
                              "A.Update", "A.LateUpdate"}));
}

// A component destroyed on its own, whose OnDestroy starts a routine on itself: the routine is
// stopped with it and never resumes on the freed component.
TEST_F(LifecycleTest, RoutineStartedInOnDestroyEndsWithItsComponent) {
  struct LastWords : Component {
    int* resumed = nullptr;
    Routine Count(int* counter) {
      for (;;) {
        ++*counter;
        co_yield nullptr;
      }
    }
    void OnDestroy() override { StartCoroutine(Count(resumed)); }
  };
  int resumed = 0;
  GameObject& a = engine.CreateObject("A");
  auto& c = a.AddComponent<LastWords>();
  c.resumed = &resumed;
  engine.Destroy(c);
  engine.Step(0.01f);
  EXPECT_EQ(resumed, 1);  // its first step ran inside OnDestroy
  EXPECT_EQ(engine.Routines().Count(), 0u);
  engine.Step(0.01f);
  EXPECT_EQ(resumed, 1);
}

// Scaled time owed beyond the maximum delta is dropped: one frame of a stalled second runs
// 1/3 s of fixed steps, and the next frames run as many as their own time owes.
TEST_F(LifecycleTest, SlowFrameRunsABoundedNumberOfFixedSteps) {
  GameObject& a = engine.CreateObject("A");
  a.AddComponent<Recorder>();
  engine.Step(0.0f);
  Calls().clear();
  engine.Step(1000.0f);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "A.FixedUpdate"), 16);
  Calls().clear();
  engine.Step(0.04f);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "A.FixedUpdate"), 2);
}

// Running out of memory in any step or routine is not logged and gone on from: it leaves
// Step as a FatalError naming the step and the object.
struct Hog : Component {
  enum Where { kAwake, kStart, kUpdate, kFixedUpdate, kRoutine } where = kUpdate;
  void Awake() override { Throw(kAwake); }
  void Start() override {
    Throw(kStart);
    if (where == kRoutine) StartCoroutine(Later());
  }
  void Update() override { Throw(kUpdate); }
  void FixedUpdate() override { Throw(kFixedUpdate); }
  Routine Later() {
    co_yield nullptr;
    throw std::bad_alloc();
  }
  void Throw(Where here) const {
    if (where == here) throw std::bad_alloc();
  }
};

TEST_F(LifecycleTest, OutOfMemoryInAStepEndsTheFrameWithAFatalError) {
  const std::pair<Hog::Where, const char*> cases[] = {
      {Hog::kAwake, "out of memory in Awake of Hog"},
      {Hog::kStart, "out of memory in Start of Hog"},
      {Hog::kUpdate, "out of memory in Update of Hog"},
      {Hog::kFixedUpdate, "out of memory in FixedUpdate of Hog"},
      {Hog::kRoutine, "out of memory in a routine of Hog"},
  };
  for (const auto& [where, message] : cases) {
    Engine local;
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    auto tree = local.CreateDetached("Hog");
    tree->AddComponent<Hog>().where = where;
    std::string caught;
    try {
      local.AddToScene(std::move(tree));
      for (int i = 0; i < 3; ++i) local.Step(0.02f);
    } catch (const FatalError& e) {
      caught = e.what();
    }
    Log::RemoveSink(sink);
    EXPECT_EQ(caught, message);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(local.Routines().Count(), 0u) << message;
  }
}

TEST_F(LifecycleTest, DereferencingAnEmptyHandleBreaksItsContract) {
  if (!RS_ASSERTS_ENABLED) GTEST_SKIP() << "contracts are not checked in this build";
  GameObject& a = engine.CreateObject("A");
  Handle<GameObject> gone(a);
  engine.DestroyImmediate(a);
  EXPECT_DEATH(gone->Name(), "dereferenced an empty handle");
  EXPECT_DEATH((void)*Handle<Transform>(), "dereferenced an empty handle");
}

}  // namespace
}  // namespace rs::test
