#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/ObjectManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rs {
namespace {

/// Marks the copies of the template.
struct Spark : Component {};

class ObjectManagerTest : public ::testing::Test {
 protected:
  ObjectManagerTest() {
    auto tree = engine.CreateDetached("Spark");
    tree->AddComponent<Spark>();
    engine.AddToScene(engine.CreateDetached("Trail"), &tree->GetTransform());
    prefab = &engine.AddTemplate(std::move(tree));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }
  static std::vector<Handle<GameObject>>& List(const std::string& key) {
    return *ObjectManager::objectPool().at(key).Instaces;
  }
  GameObject* Holder(const std::string& key) { return engine.Find("Pool/" + key); }
  bool InList(const std::string& key, GameObject& object) {
    for (auto& h : List(key))
      if (h.Get() == &object) return true;
    return false;
  }

  Engine engine;
  GameObject* prefab = nullptr;
  ObjectManager& manager = engine.CreateObject("Pool").AddComponent<ObjectManager>();
};

TEST_F(ObjectManagerTest, PullsComeFromTwoReservedCopiesThenFromNewTopLevelCopies) {
  GameObject& first = ObjectManager::Pull(*prefab);
  GameObject* holder = Holder("Spark");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->Children().size(), 2u);
  EXPECT_EQ(holder->Children()[0].get(), &first);
  EXPECT_EQ(first.Name(), "Spark");
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_NE(first.GetComponent<Spark>(), nullptr);
  EXPECT_NE(first.FindChild("Trail"), nullptr);
  ASSERT_EQ(List("Spark").size(), 1u);
  GameObject& second = ObjectManager::Pull(*prefab);
  EXPECT_EQ(holder->Children()[1].get(), &second);  // handed out from the holder, still below it
  EXPECT_TRUE(List("Spark").empty());

  GameObject& third = ObjectManager::Pull(*prefab);
  EXPECT_EQ(third.Name(), "Spark");
  EXPECT_EQ(third.Parent(), nullptr);
  EXPECT_FALSE(third.ActiveSelf());
  EXPECT_EQ(holder->Children().size(), 2u);
  EXPECT_TRUE(List("Spark").empty());  // it joins the pool only when pushed
}

TEST_F(ObjectManagerTest, PushedObjectsComeBackFirstInFirstOutInactiveBelowTheirHolder) {
  GameObject& a = ObjectManager::Pull(*prefab);
  GameObject& b = ObjectManager::Pull(*prefab);
  GameObject& c = ObjectManager::Pull(*prefab);  // a top-level copy
  for (GameObject* o : {&a, &b, &c}) o->SetActive(true);
  c.GetTransform().SetPosition({1, 2, 3});
  std::vector<Handle<GameObject>> used{c, a};
  ObjectManager::PushList(used);
  EXPECT_TRUE(used.empty());
  ObjectManager::Push(b);
  ASSERT_EQ(List("Spark").size(), 3u);
  for (GameObject* o : {&a, &b, &c}) {
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->Parent(), Holder("Spark"));
  }
  EXPECT_EQ(c.GetTransform().Position(), Vector3(1, 2, 3));  // re-parented in place
  EXPECT_EQ(&ObjectManager::Pull(*prefab), &c);
  EXPECT_EQ(&ObjectManager::Pull(*prefab), &a);
  EXPECT_EQ(&ObjectManager::Pull(*prefab), &b);
}

TEST_F(ObjectManagerTest, AnObjectIsFiledUnderTheNameItHasWhenPushed) {
  GameObject& stray = engine.CreateObject("Stray");
  ObjectManager::Push(stray);
  ASSERT_NE(Holder("Stray"), nullptr);
  EXPECT_EQ(stray.Parent(), Holder("Stray"));
  EXPECT_FALSE(stray.ActiveSelf());
  EXPECT_TRUE(InList("Stray", stray));

  GameObject& renamed = ObjectManager::Pull(*prefab);
  renamed.SetName("Ember");
  ObjectManager::Push(renamed);
  EXPECT_EQ(renamed.Parent(), Holder("Ember"));
  ObjectManager::NewPrefab(*prefab, 5);  // the key exists: nothing is reserved
  EXPECT_EQ(Holder("Spark")->Children().size(), 1u);
  EXPECT_NE(&ObjectManager::Pull(*prefab), &renamed);
}

struct DelayCase {
  const char* name;
  bool useRealTime;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class ReservePushTest : public ObjectManagerTest,
                        public ::testing::WithParamInterface<DelayCase> {};

// The wait runs on the manager: the instance may be switched off meanwhile. Real time passes
// while the game is paused; scaled time does not.
TEST_P(ReservePushTest, ReturnsTheObjectAfterTheWait) {
  GameObject& spark = ObjectManager::Pull(*prefab);
  spark.SetActive(true);
  engine.Time().SetTimeScale(0);
  ObjectManager::ReservePush(spark, 0.1f, GetParam().useRealTime);
  EXPECT_TRUE(spark.ActiveSelf());
  spark.SetActive(false);  // hidden by its user: the return still happens
  Frames(10);
  EXPECT_EQ(InList("Spark", spark), GetParam().useRealTime);
  engine.Time().SetTimeScale(1);
  Frames(4);
  EXPECT_EQ(InList("Spark", spark), GetParam().useRealTime);
  Frames(2);
  EXPECT_TRUE(InList("Spark", spark));
}

INSTANTIATE_TEST_SUITE_P(Clocks, ReservePushTest,
                         ::testing::Values(DelayCase{"RealTime", true},
                                           DelayCase{"ScaledTime", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectManagerTest, ADelayedReturnOfADestroyedObjectIsDroppedWithAWarning) {
  std::vector<std::string> warnings;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  GameObject& spark = ObjectManager::Pull(*prefab);
  ObjectManager::ReservePush(spark, 0.05f);
  engine.DestroyImmediate(spark);
  Frames(5);
  Log::RemoveSink(sink);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(List("Spark").size(), 1u);  // only the reserved copy that was never pulled
}

TEST_F(ObjectManagerTest, ASecondManagerSwitchesItselfOffAndLeavesThePoolAlone) {
  ObjectManager::Pull(*prefab);
  GameObject& other = engine.CreateObject("OtherPool");
  other.AddComponent<ObjectManager>();
  EXPECT_FALSE(other.ActiveSelf());
  EXPECT_EQ(ObjectManager::Instance(), &manager);
  EXPECT_EQ(List("Spark").size(), 1u);
  EXPECT_EQ(ObjectManager::Pull(*prefab).Parent(), Holder("Spark"));
}

/// Writes each hook it gets, with its object's name and parent at the time, into `log`.
struct PoolProbe : Component {
  static inline std::vector<std::string> log;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void Note(const char* hook) {
    const Transform* parent = GetTransform().Parent();
    log.push_back(std::string(hook) + " " + Name() + " below " +
                  (parent ? parent->GetGameObject().Name() : "root"));
  }
};

// A reserved copy is made live at the top level, named, placed under its holder, and only then
// switched off, so its creation and enable steps run at reservation and its disable step after
// it is in place. A copy made for an empty list goes the same way, staying at the top level.
TEST_F(ObjectManagerTest, CopiesAreMadeLiveAndSwitchedOffOncePlaced) {
  auto tree = engine.CreateDetached("Probe");
  tree->AddComponent<PoolProbe>();
  GameObject& probe = engine.AddTemplate(std::move(tree));
  PoolProbe::log.clear();
  ObjectManager::NewPrefab(probe, 2);
  const std::vector<std::string> reserved{"Awake Probe(Clone) below root",
                                          "OnEnable Probe(Clone) below root",
                                          "OnDisable Probe below Probe"};
  std::vector<std::string> twice = reserved;
  twice.insert(twice.end(), reserved.begin(), reserved.end());
  EXPECT_EQ(PoolProbe::log, twice);
  ASSERT_EQ(List("Probe").size(), 2u);

  PoolProbe::log.clear();
  GameObject& used = ObjectManager::Pull(probe);
  EXPECT_TRUE(PoolProbe::log.empty());  // already made: nothing runs again
  used.SetActive(true);
  Frames(1);
  EXPECT_EQ(PoolProbe::log,
            (std::vector<std::string>{"OnEnable Probe below Probe", "Start Probe below Probe"}));

  ObjectManager::Pull(probe);
  PoolProbe::log.clear();
  GameObject& fresh = ObjectManager::Pull(probe);
  EXPECT_EQ(PoolProbe::log, (std::vector<std::string>{"Awake Probe(Clone) below root",
                                                      "OnEnable Probe(Clone) below root",
                                                      "OnDisable Probe below root"}));
  EXPECT_FALSE(fresh.ActiveSelf());
}

// Each engine keeps its own pool and manager: a manager in a second engine is not a duplicate,
// and destroying that engine leaves the first one's pool working.
TEST(ObjectManagerEngines, EachEngineHasAPoolOfItsOwn) {
  struct Side {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    GameObject& pool = engine->CreateObject("Pool");
    ObjectManager& manager = pool.AddComponent<ObjectManager>();
    GameObject& spark = engine->AddTemplate(engine->CreateDetached("Spark"));
    GameObject* Holder() const { return engine->Find("Pool/Spark"); }
  };
  Side first;
  auto second = std::make_unique<Side>();
  EXPECT_TRUE(second->pool.ActiveSelf());

  GameObject& a = ObjectManager::Pull(first.spark);
  ObjectManager::Pull(second->spark);
  ObjectManager::Pull(second->spark);
  GameObject& topLevel = ObjectManager::Pull(second->spark);  // the second pool ran dry
  EXPECT_EQ(a.Parent(), first.Holder());
  EXPECT_EQ(topLevel.Parent(), nullptr);
  EXPECT_EQ(&topLevel.GetEngine(), second->engine.get());
  ASSERT_NE(second->Holder(), nullptr);
  EXPECT_EQ(second->Holder()->Children().size(), 2u);

  second.reset();
  GameObject& b = ObjectManager::Pull(first.spark);
  EXPECT_EQ(b.Parent(), first.Holder());
  EXPECT_NE(&b, &a);
  ObjectManager::Push(a);
  EXPECT_EQ(&ObjectManager::Pull(first.spark), &a);
}

TEST(ObjectManagerWithoutManager, OperationsFailWithAClearErrorInsteadOfCrashing) {
  Engine engine;
  GameObject& prefab = engine.CreateObject("Spark");
  EXPECT_THROW(ObjectManager::Pull(prefab), std::logic_error);
  EXPECT_THROW(ObjectManager::Push(prefab), std::logic_error);
  EXPECT_THROW(ObjectManager::ReservePush(prefab, 1), std::logic_error);
  EXPECT_THROW(ObjectManager::NewPrefab(prefab, 1), std::logic_error);
  EXPECT_TRUE(prefab.ActiveSelf());
}

}  // namespace
}  // namespace rs
