/*
 * Loads small scenes through SceneLoader and checks the objects, fields, references and settings
 * that result, or the exact error line. Tests typically write their JSON into a SceneFiles folder,
 * load it into an Engine, then look objects up by path and read their components. Test components
 * hold the fields, and a shared probe record notes the order of Awake, OnEnable and Start. The
 * later part is a table of faulty files, each run as a test of its own that expects one line and
 * an engine with no objects.
 */
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"

#include <sys/stat.h>

#include <cmath>
#include <ostream>

#include "platform/render/Animator.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace rs::scenetest {
namespace {

class SceneLoaderTest : public testing::Test {
 protected:
  // The component types must be registered before a scene names them, and the probe record is
  // shared between tests, so it is emptied here; otherwise calls noted by one test would show up
  // in the next one's lists.
  void SetUp() override {
    RegisterTestComponents();
    Probes() = {};
  }

  /// Writes the scene and loads it; fails the test on a SceneError.
  SceneLoadResult Load(const std::string& text) {
    // The file name is fixed, so a second Load in one test replaces the first scene's text.
    // Passing ApplySceneSettings is what lets tests see the file's settings on the engine's clock
    // and in Physics.
    const auto path = files.Write("scene.json", text);
    try {
      return SceneLoader::Load(engine, path, files.Assets(), ApplySceneSettings);
    } catch (const SceneError& e) {
      // ADD_FAILURE marks the test failed but does not stop it, so an empty result goes back and
      // the caller runs on. Callers that index the roots therefore assert their number first.
      ADD_FAILURE() << e.what();
      return {};
    }
  }
  /// A scene file holding `objects` (the text of a JSON array's elements).
  static std::string Scene(const std::string& objects, const std::string& extra = "") {
    // The extra text lands between two keys, so when it is not empty it has to end with a comma,
    // as the settings and templates texts below do. Empty objects text still gives a valid file
    // with an empty array.
    return "{\"format\": 1, " + extra + "\"objects\": [" + objects + "]}";
  }
  Fields& FieldsOf(const std::string& path) {
    GameObject* go = engine.Find(path);
    EXPECT_NE(go, nullptr) << path;
    Fields* f = go ? go->GetComponent<Fields>() : nullptr;
    EXPECT_NE(f, nullptr) << path;
    return *f;
  }

  // Declared before the engine, so it is destroyed after it and outlasts the loaded objects.
  SceneFiles files;
  Engine engine;
};

TEST_F(SceneLoaderTest, ReadsEveryKindOfField) {
  // The loader checks that an asset exists, so the file has to be there before the load; four
  // bytes are enough for that check.
  files.Write("assets/Sounds/button.wav", "RIFF");
  // A names B and B/C before either has been built, and the array fields mix references with null,
  // so this one scene also covers late resolution and empty slots.
  Load(Scene(R"json(
    {"name": "A", "components": [{"type": "Fields",
      "speed": 2.5, "count": -3, "small": 255, "flag": true, "label": "hello",
      "mode": "Fly", "size": [1, 2], "offset": [1, 2, 3], "extra": [1, 2, 3, 4],
      "turn": [0, 90, 0], "tint": "#FF000080", "curve": "constant:0.5", "mask": [0, 2, 5],
      "record": {"Progress": 0.25, "Unit": {"ref": "B"}, "Counts": [1, 2]},
      "records": [{"Progress": 1}, {"Unit": {"ref": "B/C"}}],
      "weights": [0.5, 1.5],
      "object": {"ref": "B/C"}, "target": {"ref": "B"},
      "targets": [{"ref": "B"}, null, {"ref": "B/C"}],
      "prefab": null,
      "sound": {"asset": "Sounds/./button.wav"}}]},
    {"name": "B", "components": [{"type": "Target", "value": 7}],
     "children": [{"name": "C", "components": [{"type": "Target", "value": 8}]}]}
  )json"));
  Fields& f = FieldsOf("A");
  EXPECT_EQ(f.speed, 2.5f);
  EXPECT_EQ(f.count, -3);
  EXPECT_EQ(f.small, 255);
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(f.label, "hello");
  EXPECT_EQ(f.mode, Mode::Fly);
  EXPECT_EQ(f.size, Vector2(1, 2));
  EXPECT_EQ(f.offset, Vector3(1, 2, 3));
  EXPECT_EQ(f.extra, Vector4(1, 2, 3, 4));
  // The rotation is given as degrees about x, y and z. A turn of 90 about y carries the forward
  // axis (0, 0, 1) onto (1, 0, 0), which is checked within a tolerance because of float rounding.
  const Vector3 forward = f.turn * Vector3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1, 1e-5);
  EXPECT_NEAR(forward.z, 0, 1e-5);
  // Hex pairs are red, green, blue and alpha: FF is 1, the two 00 pairs are 0, and 80 is 128, so
  // alpha becomes 128/255, about 0.502.
  EXPECT_EQ(f.tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(f.curve.Evaluate(0.3f), 0.5f);
  // An array lists layer numbers, and each sets its own bit: 0, 2 and 5 give 1 + 4 + 32 = 37.
  EXPECT_EQ(f.mask.value, (1u << 0) | (1u << 2) | (1u << 5));
  Target* b = engine.Find("B")->GetComponent<Target>();
  Target* c = engine.Find("B/C")->GetComponent<Target>();
  EXPECT_EQ(f.record.Progress, 0.25f);
  EXPECT_EQ(f.record.Unit.Get(), b);
  EXPECT_EQ(f.record.Counts, (std::vector<int>{1, 2}));
  ASSERT_EQ(f.records.size(), 2u);
  EXPECT_EQ(f.records[0].Progress, 1.0f);
  // The first record leaves Unit out, so it stays null without an error; the second one's Unit
  // proves that references inside records inside arrays are resolved too.
  EXPECT_EQ(f.records[0].Unit.Get(), nullptr);
  EXPECT_EQ(f.records[1].Unit.Get(), c);
  EXPECT_EQ(f.weights, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(f.object.Get(), engine.Find("B/C"));
  EXPECT_EQ(f.target.Get(), b);
  ASSERT_EQ(f.targets.size(), 3u);
  EXPECT_EQ(f.targets[0].Get(), b);
  // A null element keeps its place in the array, so the reference after it is still at index 2.
  EXPECT_EQ(f.targets[1].Get(), nullptr);
  EXPECT_EQ(f.targets[2].Get(), c);
  EXPECT_EQ(f.prefab.Get(), nullptr);
  // The dot segment is dropped from the stored path, so two spellings of one asset compare equal,
  // while file holds the same path joined to the assets folder.
  EXPECT_EQ(f.sound.path, "Sounds/button.wav");
  EXPECT_EQ(f.sound.file, files.Assets() / "Sounds/button.wav");
  EXPECT_EQ(b->value, 7);
  EXPECT_EQ(c->value, 8);
}

TEST_F(SceneLoaderTest, ReadsTheOtherSpellingsOfValues) {
  // A bare number for a mask is taken as the bits themselves, unlike an array of layer numbers: -1
  // sets all 32 bits, and 6 is binary 110, layers 1 and 2.
  Load(Scene(R"json(
    {"name": "A", "components": [{"type": "Fields", "mode": 7, "tint": [0.5, 0.25, 1],
      "mask": -1, "curve": {"keys": [[0, 1], [2, 3, 0, 0]]}}]},
    {"name": "B", "components": [{"type": "Fields", "mask": 6, "curve": {"keys": []},
      "tint": [0, 0, 0, 0.5]}]}
  )json"));
  Fields& a = FieldsOf("A");
  EXPECT_EQ(static_cast<int>(a.mode), 7);  // an undefined member, authored by number
  // Three components leave alpha at 1; the four-component colour in B gives its own alpha of 0.5.
  EXPECT_EQ(a.tint, (Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(a.mask.value, 0xFFFFFFFFu);
  // A key is either time and value or time, value and two tangents, and one curve may mix both.
  // The second key here is at time 2 with value 3, which is what Evaluate(2) must return.
  EXPECT_EQ(a.curve.Length(), 2);
  EXPECT_EQ(a.curve.Evaluate(2), 3.0f);
  Fields& b = FieldsOf("B");
  EXPECT_EQ(b.mask.value, 6u);
  // An empty key list is valid and gives a curve with no keys.
  EXPECT_EQ(b.curve.Length(), 0);
  EXPECT_EQ(b.tint, (Color{0, 0, 0, 0.5f}));
}

TEST_F(SceneLoaderTest, LeavesOmittedFieldsAndSettingsAtTheirDefaults) {
  const SceneLoadResult result =
      Load(Scene(R"json({"name": "A", "components": [{"type": "Fields"}]})json"));
  Fields& f = FieldsOf("A");
  EXPECT_EQ(f.speed, 1.0f);
  EXPECT_EQ(f.label, "none");
  EXPECT_EQ(f.curve.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(result.settings.fixedDeltaTime, 0.02f);
  EXPECT_EQ(result.settings.gravity, Vector3(0, -9.81f, 0));
  EXPECT_TRUE(result.settings.queriesHitTriggers);
  EXPECT_EQ(result.settings.productName, "Rail Strike");
  // The settings default and the engine's clock agree on 0.02, so a scene without a settings
  // section leaves the step as it was.
  EXPECT_EQ(engine.Time().FixedDeltaTime(), 0.02f);
}

TEST_F(SceneLoaderTest, TakesAFileWithoutAFormatNumberAsTheCurrentFormat) {
  // The number may be left out, but when given it must be the number 1: the table below expects
  // both 2 and a quoted 1 to be refused.
  const SceneLoadResult result = Load(R"json({"objects": [{"name": "A"}]})json");
  ASSERT_EQ(result.roots.size(), 1u);
  EXPECT_EQ(result.roots[0]->Name(), "A");
}

TEST_F(SceneLoaderTest, AppliesTheSettings) {
  const SceneLoadResult result = Load(Scene(R"json({"name": "A"})json", R"json(
    "settings": {"fixedDeltaTime": 0.01, "gravity": [0, -20, 0], "queriesHitTriggers": false,
                 "productName": "Test Game"},)json"));
  EXPECT_EQ(result.settings.fixedDeltaTime, 0.01f);
  EXPECT_EQ(result.settings.gravity, Vector3(0, -20, 0));
  EXPECT_FALSE(result.settings.queriesHitTriggers);
  EXPECT_EQ(result.settings.productName, "Test Game");
  // The result above only reports what the file said; these last three checks show that
  // ApplySceneSettings carried the step, gravity and trigger setting over to the clock and
  // Physics.
  EXPECT_EQ(engine.Time().FixedDeltaTime(), 0.01f);
  EXPECT_EQ(Physics::Gravity(), Vector3(0, -20, 0));
  EXPECT_FALSE(Physics::QueriesHitTriggers());
}

// What the settings applier saw: the loader itself applies nothing, and hands the settings over
// once the file has proved sound, before any of its objects awakens.
struct AppliedSettings {
  int calls = 0;
  float fixedDeltaTime = 0;
  // Length of the probe's call list at the moment the applier ran; 0 means that no probe had
  // awakened yet.
  size_t awakenedBefore = 0;
};
// At namespace scope because the recording lambda captures nothing and so can write only to
// objects it reaches without a capture.
AppliedSettings applied;

TEST_F(SceneLoaderTest, HandsTheSettingsToTheCallerBeforeAnyObjectAwakens) {
  applied = {};
  const auto record = [](Engine&, const SceneSettings& settings) {
    ++applied.calls;
    applied.fixedDeltaTime = settings.fixedDeltaTime;
    applied.awakenedBefore = Probes().calls.size();
  };
  const std::string settings = R"json("settings": {"fixedDeltaTime": 0.01},)json";
  // The settings are valid and the tag is not, a number where a string belongs. This separates
  // reading the settings from handing them over: the applier must wait for the rest of the file to
  // pass.
  const auto bad = files.Write("bad.json", Scene(R"json({"name": "A", "tag": 5})json", settings));
  EXPECT_THROW(SceneLoader::Load(engine, bad, files.Assets(), record), SceneError);
  EXPECT_EQ(applied.calls, 0);

  const auto good = files.Write(
      "good.json",
      Scene(R"json({"name": "A", "components": [{"type": "AwakeProbe"}]})json", settings));
  SceneLoader::Load(engine, good, files.Assets(), record);
  EXPECT_EQ(applied.calls, 1);
  EXPECT_EQ(applied.fixedDeltaTime, 0.01f);
  EXPECT_EQ(applied.awakenedBefore, 0u);
  // Without this check the zero above would prove little: it shows that the probe did awaken, so
  // the applier really ran first.
  EXPECT_FALSE(Probes().calls.empty());
  EXPECT_EQ(engine.Time().FixedDeltaTime(), 0.02f);  // applying was left to the caller

  // A null applier is allowed and drops the settings. Loading the same file into an engine that
  // already holds its objects is no fault either.
  SceneLoader::Load(engine, good, files.Assets(), nullptr);  // nothing to apply them
  EXPECT_EQ(engine.Time().FixedDeltaTime(), 0.02f);
}

TEST_F(SceneLoaderTest, BuildsObjectsWithTheirKeysInHierarchyOrder) {
  const SceneLoadResult result = Load(Scene(R"json(
    {"name": "Root", "tag": "MainCamera", "layer": 5,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [{"name": "First", "active": false}, {"name": "Second", "layer": 2}]},
    {"name": "Other"}
  )json"));
  ASSERT_EQ(result.roots.size(), 2u);
  ASSERT_EQ(engine.Roots().size(), 2u);
  GameObject& root = *result.roots[0];
  EXPECT_EQ(root.Name(), "Root");
  EXPECT_EQ(result.roots[1]->Name(), "Other");
  EXPECT_EQ(root.Tag(), "MainCamera");
  EXPECT_EQ(root.Layer(), 5);
  EXPECT_TRUE(root.ActiveInHierarchy());
  EXPECT_EQ(root.GetTransform().LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(root.GetTransform().LocalScale(), Vector3(2, 2, 2));
  // Degrees are read back from the stored rotation, so they are compared within 0.001, while
  // position and scale come back exactly.
  EXPECT_NEAR(root.GetTransform().LocalEulerAngles().y, 90, 1e-3);
  ASSERT_EQ(root.Children().size(), 2u);
  EXPECT_EQ(root.Children()[0]->Name(), "First");
  EXPECT_FALSE(root.Children()[0]->ActiveSelf());
  // ActiveSelf is the object's own flag; ActiveInHierarchy also depends on its parents. The root
  // is active, so First is off through its own flag alone, and its sibling is not affected.
  EXPECT_FALSE(root.Children()[0]->ActiveInHierarchy());
  EXPECT_EQ(root.Children()[1]->Name(), "Second");
  EXPECT_EQ(root.Children()[1]->Layer(), 2);
  EXPECT_TRUE(root.Children()[1]->ActiveInHierarchy());
  // The tag is not taken from the parent: the root is MainCamera, yet a child without a tag keeps
  // the default.
  EXPECT_EQ(root.Children()[0]->Tag(), "Untagged");
}

TEST_F(SceneLoaderTest, ResolvesAReferenceToAnObjectDefinedLaterInTheFile) {
  Load(Scene(R"json(
    {"name": "Early", "components": [{"type": "Fields", "target": {"ref": "Late/Inner"},
                                      "object": {"ref": "Late"}}]},
    {"name": "Late", "children": [{"name": "Inner", "components": [{"type": "Target"}]}]}
  )json"));
  // Early comes first in the file, when neither Late nor Inner exists yet, so its references can
  // be resolved only after the objects further down have been built.
  Fields& f = FieldsOf("Early");
  EXPECT_EQ(f.target.Get(), engine.Find("Late/Inner")->GetComponent<Target>());
  EXPECT_EQ(f.object.Get(), engine.Find("Late"));
}

TEST_F(SceneLoaderTest, RunsAwakeOnlyOnceEveryReferenceIsResolvedAndEveryRootIsInTheScene) {
  // First refers to the last root, and its probe also notes whether that root can be found during
  // Awake, so either a late reference or a root added too late would show.
  Load(Scene(R"json(
    {"name": "First", "components": [{"type": "AwakeProbe", "target": {"ref": "Last"}}]},
    {"name": "Middle", "active": false,
     "components": [{"type": "AwakeProbe", "target": {"ref": "Last"}}]},
    {"name": "Last", "components": [{"type": "Target"}, {"type": "AwakeProbe"}]}
  )json"));
  // Middle is inactive: it is awakened when first activated.
  EXPECT_EQ(Probes().calls, (std::vector<std::string>{"First.Awake", "First.OnEnable", "Last.Awake",
                                                      "Last.OnEnable"}));
  EXPECT_EQ(Probes().targetSet, (std::vector<bool>{true, false}));  // Last's probe has none
  EXPECT_EQ(Probes().lastRootFound, (std::vector<bool>{true, true}));
  // Awake and OnEnable ran inside Load, object by object in file order; Start waits for the first
  // step. Two active probes bring the four calls to six.
  engine.Step(0.02f);
  EXPECT_EQ(Probes().calls.size(), 6u);
  EXPECT_EQ(Probes().calls[4], "First.Start");
  EXPECT_EQ(Probes().calls[5], "Last.Start");
  // Middle's Awake runs inside SetActive, without a step. Its reference is set by then although
  // the object was inactive during the load, so the third entry of targetSet is true.
  engine.Find("Middle")->SetActive(true);
  EXPECT_EQ(Probes().calls[6], "Middle.Awake");
  EXPECT_TRUE(Probes().targetSet[2]);
}

TEST_F(SceneLoaderTest, AFailedLoadLeavesTheEngineUnchanged) {
  // The fault sits in the last object, after good settings, a good template and two good objects,
  // so a loader that acted on what it had read so far would leave something behind.
  const auto path = files.Write("scene.json", R"json({
    "format": 1,
    "settings": {"fixedDeltaTime": 0.05},
    "templates": {"T": {"name": "T", "components": [{"type": "AwakeProbe"}]}},
    "objects": [
      {"name": "A", "components": [{"type": "AwakeProbe"}]},
      {"name": "B", "instance": "T"},
      {"name": "C", "components": [{"type": "Fields", "target": {"ref": "Nobody"}}]}
    ]})json");
  // LoadError returns the message of the SceneError. The line is made of the file, the place as a
  // JSON pointer counting from 0, so objects/2 is C, and the reason.
  const std::string error = LoadError(engine, path, files.Assets());
  EXPECT_EQ(error, path.string() +
                       ": /objects/2/components/0/target/ref: reference \"Nobody\" resolves to "
                       "nothing: the scene has no root object \"Nobody\"");
  EXPECT_TRUE(engine.Roots().empty());
  EXPECT_EQ(engine.Time().FixedDeltaTime(), 0.02f);
  // A step is taken because something left waiting in the engine might awaken or start only then;
  // the probe record has to stay empty even after it.
  engine.Step(0.02f);
  EXPECT_TRUE(Probes().calls.empty());
}

TEST_F(SceneLoaderTest, DuplicateNamesAreFineUntilAReferenceGoesThroughThem) {
  // Only the steps of the path itself need unique names: A/Y passes A, which is the only root of
  // that name, and Y, which is its only child Y. The two children X and the two roots Dup are not
  // on the path.
  Load(Scene(R"json(
    {"name": "Dup"}, {"name": "Dup"},
    {"name": "A", "children": [{"name": "X"}, {"name": "X"}, {"name": "Y"}]},
    {"name": "R", "components": [{"type": "Fields", "object": {"ref": "A/Y"}}]}
  )json"));
  EXPECT_EQ(engine.Roots().size(), 4u);
  EXPECT_EQ(FieldsOf("R").object.Get(), engine.Find("A/Y"));
}

TEST_F(SceneLoaderTest, PicksTheComponentAReferenceNames) {
  // A holds Target 1, SpecialTarget 2 and Target 3. Without a component name the reference takes
  // the first one that fits the field's type; a name narrows the search to that type.
  // SpecialTarget is accepted by a Target field.
  Load(Scene(R"json(
    {"name": "A", "components": [{"type": "Target", "value": 1}, {"type": "SpecialTarget", "value": 2},
                                 {"type": "Target", "value": 3}]},
    {"name": "R", "components": [{"type": "Fields", "target": {"ref": "A", "component": "SpecialTarget"},
      "targets": [{"ref": "A"}, {"ref": "A", "component": "Target"}],
      "object": {"ref": "A", "component": "Target"}}]}
  )json"));
  Fields& f = FieldsOf("R");
  ASSERT_NE(f.target.Get(), nullptr);
  EXPECT_EQ(f.target->value, 2);
  EXPECT_EQ(f.targets[0]->value, 1);  // the first of the field's type
  EXPECT_EQ(f.targets[1]->value, 1);
  // An object field gets the object itself; naming one of its components does not change that.
  EXPECT_EQ(f.object.Get(), engine.Find("A"));
}

// References in a template start below its root, not at a scene root: a single dot is the root
// itself, and Barrel/Tip and ./Barrel are both taken from there. The text ends with a comma
// because it goes in as the extra part of Scene.
constexpr const char* kGunTemplate = R"json(
  "templates": {
    "Gun": {"name": "Gun", "tag": "Weapon", "components": [
              {"type": "Fields", "speed": 3, "object": {"ref": "Barrel/Tip"},
               "target": {"ref": "."}, "records": [{"Unit": {"ref": "./Barrel"}}]},
              {"type": "Target", "value": 10}],
            "children": [{"name": "Barrel", "components": [{"type": "Target", "value": 11}],
                          "children": [{"name": "Tip"}]}]}
  },)json";

TEST_F(SceneLoaderTest, InstancesAreCopiesWithReplacementsAndOverridesAndNoCloneSuffix) {
  const SceneLoadResult result = Load(Scene(R"json(
    {"name": "Plain", "instance": "Gun"},
    {"instance": "Gun", "name": "Left", "tag": "Left", "layer": 3, "active": false,
     "transform": {"position": [1, 0, 0]},
     "overrides": {"Fields": {"speed": 9, "object": {"ref": "Plain"}},
                   "Target": {"value": 20}},
     "children": [{"name": "Sight"}]},
    {"name": "User", "components": [{"type": "Fields", "prefab": {"template": "Gun"},
                                     "target": {"template": "Gun"}}]}
  )json",
                                            kGunTemplate));
  GameObject* plain = engine.Find("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Tag(), "Weapon");
  EXPECT_NE(engine.Find("Plain/Barrel/Tip"), nullptr);
  Fields& pf = *plain->GetComponent<Fields>();
  EXPECT_EQ(pf.speed, 3.0f);
  // References inside the template follow the copy.
  EXPECT_EQ(pf.object.Get(), engine.Find("Plain/Barrel/Tip"));
  // The dot reference was the template's root and now means the copy's root, so pf.target is
  // Plain's own Target, not the one in Gun.
  EXPECT_EQ(pf.target.Get(), plain->GetComponent<Target>());
  EXPECT_EQ(pf.records[0].Unit.Get(), engine.Find("Plain/Barrel")->GetComponent<Target>());

  GameObject* left = engine.Find("Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(engine.Find("Gun"), nullptr);
  EXPECT_EQ(left->Tag(), "Left");
  EXPECT_EQ(left->Layer(), 3);
  EXPECT_FALSE(left->ActiveSelf());
  EXPECT_EQ(left->GetTransform().LocalPosition(), Vector3(1, 0, 0));
  Fields& lf = *left->GetComponent<Fields>();
  EXPECT_EQ(lf.speed, 9.0f);
  // A reference in an override is a scene path, so Plain here is the root object. It could not be
  // found if it were looked up below the template's root.
  EXPECT_EQ(lf.object.Get(), plain);
  EXPECT_EQ(lf.target.Get(), left->GetComponent<Target>());
  EXPECT_EQ(left->GetComponent<Target>()->value, 20);
  ASSERT_EQ(left->Children().size(), 2u);
  EXPECT_EQ(left->Children()[0]->Name(), "Barrel");
  // Children given with an instance come after those of the template.
  EXPECT_EQ(left->Children()[1]->Name(), "Sight");
  // The Target override changes only the one on the copy's root; the Target on Barrel keeps the
  // template's 11.
  EXPECT_EQ(engine.Find("Left/Barrel")->GetComponent<Target>()->value, 11);

  // A template reference is the template's root, kept by the engine and never run.
  GameObject* gun = result.templates.at("Gun").Get();
  ASSERT_NE(gun, nullptr);
  Fields& uf = FieldsOf("User");
  EXPECT_EQ(uf.prefab.Get(), gun);
  EXPECT_EQ(uf.target.Get(), gun->GetComponent<Target>());
  EXPECT_FALSE(gun->InScene());
  EXPECT_FALSE(gun->ActiveInHierarchy());
  EXPECT_EQ(gun->GetComponent<Fields>()->object.Get(), gun->FindPath("Barrel/Tip"));
}

TEST_F(SceneLoaderTest, InstantiatingATemplateTwiceGivesCopiesThatReferToTheirOwnChildren) {
  const SceneLoadResult result = Load(Scene(R"json({"name": "World"})json", kGunTemplate));
  GameObject& gun = *result.templates.at("Gun");
  GameObject& first = engine.Instantiate(gun);
  GameObject& second = engine.Instantiate(gun);
  // Engine::Instantiate marks the copy's name; instances written in a scene file carry no such
  // suffix.
  EXPECT_EQ(first.Name(), "Gun(Clone)");
  for (GameObject* copy : {&first, &second}) {
    Fields& f = *copy->GetComponent<Fields>();
    EXPECT_EQ(f.object.Get(), copy->FindPath("Barrel/Tip"));
    EXPECT_EQ(f.target.Get(), copy->GetComponent<Target>());
    EXPECT_EQ(f.records[0].Unit.Get(), copy->FindPath("Barrel")->GetComponent<Target>());
  }
  EXPECT_NE(first.FindPath("Barrel/Tip"), second.FindPath("Barrel/Tip"));
}

TEST_F(SceneLoaderTest, CopiesOfLargeTemplatesStillReferToTheirOwnChildren) {
  std::string children;
  // Makes C0 to C39, each with a Target whose value is its number. The comma goes before every
  // child but the first, which keeps the array valid JSON.
  for (int i = 0; i < 40; ++i)
    children += std::string(i ? "," : "") + "{\"name\": \"C" + std::to_string(i) +
                "\", \"components\": [{\"type\": \"Target\", \"value\": " + std::to_string(i) +
                "}]}";
  const SceneLoadResult result =
      Load(Scene(R"json({"name": "World"})json",
                 R"json("templates": {"Big": {"name": "Big", "components": [{"type": "Fields",
        "targets": [{"ref": "C39"}, {"ref": "C0"}, {"ref": "C17"}]}], "children": [)json" +
                     children + "]}},"));
  GameObject& copy = engine.Instantiate(*result.templates.at("Big"));
  Fields& f = *copy.GetComponent<Fields>();
  ASSERT_EQ(f.targets.size(), 3u);
  EXPECT_EQ(f.targets[0].Get(), copy.FindChild("C39")->GetComponent<Target>());
  EXPECT_EQ(f.targets[1].Get(), copy.FindChild("C0")->GetComponent<Target>());
  EXPECT_EQ(f.targets[2].Get(), copy.FindChild("C17")->GetComponent<Target>());
}

TEST_F(SceneLoaderTest, TemplateFilesResolveNamesInTheirOwnFileFirstThenTheIncludingScene) {
  // This file declares its own Part and uses Shared without declaring it, so one lookup has to end
  // here and the other has to go on to the scene.
  files.Write("templates/enemy.json", R"json({
    "format": 1,
    "templates": {"Part": {"file": "parts/part.json"}},
    "name": "Enemy",
    "components": [{"type": "Fields", "prefab": {"template": "Shared"}, "label": "enemy"}],
    "children": [{"name": "P", "instance": "Part"}]
  })json");
  // Reached as parts/part.json from enemy.json: a file path is relative to the file that names it,
  // not to the scene.
  files.Write("templates/parts/part.json", R"json({
    "name": "Part", "components": [{"type": "Target", "value": 5}]
  })json");
  // The scene has a Part too, but without a Target. If it won over the one in enemy.json, the
  // Target lookups on E1/P and E2/P would find nothing.
  const SceneLoadResult result = Load(Scene(R"json(
    {"name": "E1", "instance": "Enemy"}, {"name": "E2", "instance": "Enemy"}
  )json",
                                            R"json("templates": {
      "Enemy": {"file": "templates/enemy.json"},
      "Part": {"name": "WrongPart"},
      "Shared": {"name": "Shared"}},)json"));
  EXPECT_EQ(engine.Find("E1/P")->GetComponent<Target>()->value, 5);
  EXPECT_EQ(engine.Find("E2/P")->GetComponent<Target>()->value, 5);
  EXPECT_EQ(FieldsOf("E1").prefab.Get(), result.templates.at("Shared").Get());
  EXPECT_EQ(FieldsOf("E1").label, "enemy");
  // Enemy, Part and Shared from the scene; the Part declared inside enemy.json belongs to that
  // file and is not listed.
  EXPECT_EQ(result.templates.size(), 3u);
}

TEST_F(SceneLoaderTest, TemplatesMayReferToThemselvesAndToEachOther) {
  // A reference only points at a template, so a ring of references is allowed: A refers to B and
  // to itself, B back to A. Containing is different, and the table below refuses templates that
  // contain each other.
  const SceneLoadResult result = Load(Scene(R"json({"name": "World"})json", R"json(
    "templates": {
      "A": {"name": "A", "components": [{"type": "Fields", "prefab": {"template": "B"},
                                         "object": {"template": "A"}}]},
      "B": {"name": "B", "components": [{"type": "Fields", "prefab": {"template": "A"}}],
            "children": [{"name": "Inner", "instance": "C"}]},
      "C": {"name": "C", "components": [{"type": "Fields", "prefab": {"template": "A"}}]}},)json"));
  GameObject* a = result.templates.at("A").Get();
  GameObject* b = result.templates.at("B").Get();
  EXPECT_EQ(a->GetComponent<Fields>()->prefab.Get(), b);
  EXPECT_EQ(a->GetComponent<Fields>()->object.Get(), a);
  EXPECT_EQ(b->GetComponent<Fields>()->prefab.Get(), a);
  EXPECT_EQ(b->FindChild("Inner")->GetComponent<Fields>()->prefab.Get(), a);
  // A copy keeps references that point outside the copied tree; its own root is inside it.
  GameObject& copy = engine.Instantiate(*a);
  EXPECT_EQ(copy.GetComponent<Fields>()->prefab.Get(), b);
  EXPECT_EQ(copy.GetComponent<Fields>()->object.Get(), &copy);
}

TEST_F(SceneLoaderTest, LoadsATemplateFileOnItsOwn) {
  files.Write("assets/Sounds/shot.wav", "RIFF");
  const auto path = files.Write("bullet.json", R"json({
    "templates": {"Spark": {"name": "Spark"}},
    "name": "Bullet", "components": [{"type": "Fields", "speed": 40, "prefab": {"template": "Spark"},
      "object": {"ref": "Trail"}, "sound": {"asset": "Sounds/shot.wav"}}],
    "children": [{"name": "Trail"}]
  })json");
  // The caller owns the returned object. It is no scene root, so Roots stays empty, and
  // Instantiate can be used to put copies of it into play.
  std::unique_ptr<GameObject> bullet = SceneLoader::LoadTemplateFile(engine, path, files.Assets());
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(engine.Roots().empty());
  Fields& f = *bullet->GetComponent<Fields>();
  EXPECT_EQ(f.speed, 40.0f);
  EXPECT_EQ(f.object.Get(), bullet->FindChild("Trail"));
  // Spark is declared only inside this file, yet the reference to it is still good after the call
  // has returned.
  ASSERT_NE(f.prefab.Get(), nullptr);
  EXPECT_EQ(f.prefab->Name(), "Spark");
  EXPECT_EQ(f.sound.path, "Sounds/shot.wav");
  EXPECT_EQ(f.sound.file, files.Assets() / "Sounds/shot.wav");
  GameObject& shot = engine.Instantiate(*bullet);
  EXPECT_EQ(shot.GetComponent<Fields>()->object.Get(), shot.FindChild("Trail"));
}

TEST_F(SceneLoaderTest, ReportsSyntaxErrorsWithLineAndColumn) {
  const auto path =
      files.Write("scene.json", "{\"format\": 1,\n \"objects\": [\n  {\"name\": \"A\",}\n]}");
  EXPECT_EQ(LoadError(engine, path, files.Assets()),
            path.string() +
                ": line 3, column 16: syntax error while parsing object key - "
                "unexpected '}'; expected string literal");
  // Columns count characters, not bytes.
  const auto accented = files.Write(
      "accented.json", "{\"format\": 1, \"objects\": [{\"name\": \"\xC3\xA9\xC3\xA9\" x");
  // The stray x is the 41st character. Each accented letter takes two bytes, so a byte count would
  // give 43. Only the start is compared: 21 is the length of the text from the colon to the space
  // after the column.
  EXPECT_EQ(LoadError(engine, accented, files.Assets()).substr(0, accented.string().size() + 21),
            accented.string() + ": line 1, column 41: ");
}

TEST_F(SceneLoaderTest, KeepsTheFileAsGivenInMessages) {
  // A relative path stays relative, and a template file is named relative to it.
  files.Write("templates/bad.json", R"json({"name": "Bad", "nope": 1})json");
  const auto path = files.Write(
      "scene.json", Scene("", R"json("templates": {"Bad": {"file": "templates/bad.json"}},)json"));
  // The working directory belongs to the whole process, so it is saved, changed just for the two
  // loads and put back before any check; later tests then run where they expect to.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(files.Dir());
  const std::string error = LoadError(engine, "scene.json", "assets");
  const std::string missing = LoadError(engine, "missing.json", "assets");
  std::filesystem::current_path(cwd);
  // The relative scene path leaves the template's path relative too. The place is a pointer inside
  // the template file, not inside the scene that included it.
  EXPECT_EQ(error, "templates/bad.json: /nope: unknown key \"nope\"");
  EXPECT_EQ(missing, "missing.json: no such file");
  (void)path;
}

/// "T00", "T01", ...: names that sort in numeric order.
std::string Name(int i) { return (i < 10 ? "T0" : "T") + std::to_string(i); }

/// Templates "T00".."T<n-1>", each made by `body(i)` (the template's JSON object).
template <class Body>
std::string Templates(int count, Body body) {
  // Builds a whole templates section with its trailing comma, ready to be the extra part of Scene.
  // Two digits in the names are enough for the largest count used, 90.
  std::string text = "\"templates\": {";
  for (int i = 0; i < count; ++i)
    text += std::string(i ? ", " : "") + "\"" + Name(i) + "\": " + body(i);
  return text + "},";
}

TEST_F(SceneLoaderTest, RefusesStructureBeyondItsLimitsBeforeMakingIt) {
  struct Case {
    const char* name;
    std::string scene;
    std::string expected;  // the end of the line, after the file name
  };
  // Each child adds two levels to the JSON, an array and an object, so 200 of them make 400 on top
  // of the outer three. That is beyond the limit of 256, so the message speaks of arrays and
  // objects, not of object depth.
  const std::string deepChildren = [] {
    std::string text = "{\"name\": \"A\"";
    for (int i = 0; i < 200; ++i) text += ", \"children\": [{\"name\": \"A\"";
    for (int i = 0; i < 200; ++i) text += "}]";
    return text + "}";
  }();
  const Case cases[] = {
      // Each template an instance of the next: T00 needs T01, which needs T02, and so on.
      {"TemplateChain",
       Scene("", Templates(90,
                           [](int i) {
                             // T89 is the plain end of the chain. T00 counts as level 1, so T63 is
                             // level 64, the last one allowed, and the error names T64.
                             return i == 89 ? std::string("{\"name\": \"Base\"}")
                                            : "{\"instance\": \"" + Name(i + 1) + "\"}";
                           })),
       ": /templates/T64: templates nest deeper than 64 levels (instances inside templates, or "
       "template files naming template files)"},
      // The same chain declared in the order it is built: refused all the same.
      {"TemplateChainInBuildOrder",
       Scene("", Templates(90,
                           [](int i) {
                             // Here each template needs the one before it, which is already built,
                             // so there is no long chain of pending templates. The depth has to be
                             // known for finished templates too: T00 is 1, T63 is 64, T64 is
                             // refused.
                             return i == 0 ? std::string("{\"name\": \"Base\"}")
                                           : "{\"instance\": \"" + Name(i - 1) + "\"}";
                           })),
       ": /templates/T64/instance: templates nest deeper than 64 levels (instances inside "
       "templates, or template files naming template files)"},
      // Each template holds two copies of the next: 2^24 objects from a few hundred bytes.
      {"TemplatesThatDouble",
       Scene(R"({"instance": "T00"})", Templates(24,
                                                 [](int i) {
                                                   // T23 is 1 object, T22 is 3, T21 is 7, and T07 would
                                                   // be 131071, past the limit of 100000. The chain
                                                   // itself is short enough for the level limit, so the
                                                   // object count is what has to stop it.
                                                   if (i == 23)
                                                     return std::string("{\"name\": \"Leaf\"}");
                                                   const std::string next =
                                                       "{\"instance\": \"" + Name(i + 1) + "\"}";
                                                   return "{\"name\": \"N\", \"children\": [" +
                                                          next + ", " + next + "]}";
                                                 })),
       "the scene would make more than 100000 objects"},
      // Three levels a template, fifty templates: copies 150 levels deep.
      {"CopiesNestedTooDeep",
       Scene(R"({"instance": "T00"})",
             Templates(50,
                       [](int i) {
                         // Fifty templates stay under the 64 level limit, but each puts the next
                         // one below its C, so the depth grows by 3 per template and passes 128 in
                         // the 43rd.
                         const std::string inner = i == 49
                                                       ? "{\"name\": \"End\"}"
                                                       : "{\"instance\": \"" + Name(i + 1) + "\"}";
                         return "{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"children\": "
                                "[{\"name\": \"C\", \"children\": [" +
                                inner + "]}]}]}";
                       })),
       "would nest objects deeper than 128 levels"},
      {"ObjectsNestedTooDeep", Scene(deepChildren),
       "nested deeper than 256 levels of arrays and objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    const auto path = files.Write(std::string(c.name) + ".json", c.scene);
    const std::string error = LoadError(fresh, path, files.Assets());
    // The two ends are compared and the middle is left open: some cases expect the full place and
    // reason, others just how the reason ends.
    EXPECT_TRUE(error.starts_with(path.string() + ": ")) << error;
    EXPECT_TRUE(error.ends_with(c.expected)) << error;
    EXPECT_TRUE(fresh.Roots().empty());
  }
}

TEST_F(SceneLoaderTest, LoadsDeepHierarchiesAndLongChainsWithinTheLimits) {
  // The deepest nesting the file's own depth allows, and a chain of templates at the limit.
  std::string deep = "{\"name\": \"L\"";
  // Each child adds an array and an object: 126 of them are 252 levels, plus 3 for the file's
  // object, its objects array and the root, 255 in all. One child more would make 257, over the
  // limit of 256.
  for (int i = 0; i < 126; ++i) deep += ", \"children\": [{\"name\": \"L\"";
  for (int i = 0; i < 126; ++i) deep += "}]";
  deep += "}";
  const auto result =
      Load(Scene(deep + R"(, {"instance": "T00", "name": "Copy"})", Templates(64, [](int i) {
                   // T63 is the plain end, so the chain has exactly 64 levels, one less than the
                   // shortest chain that is refused.
                   return i == 63 ? std::string("{\"name\": \"Base\"}")
                                  : "{\"instance\": \"" + Name(i + 1) + "\"}";
                 })));
  ASSERT_EQ(result.roots.size(), 2u);
  // Starts at 1 for the root itself and adds one per single child: 1 + 126 = 127 objects, which is
  // also within the limit of 128 nested objects.
  int depth = 1;
  for (GameObject* go = result.roots[0].Get(); go->Children().size() == 1; ++depth)
    go = go->Children()[0].get();
  EXPECT_EQ(depth, 127);
  EXPECT_EQ(result.roots[1]->Name(), "Copy");
}

TEST_F(SceneLoaderTest, RefusesFilesThatAreNotOrdinaryFilesAtOnce) {
  const auto fifo = files.Dir() / "templates" / "fifo.json";
  // mkfifo does not make parent folders, so templates has to exist first.
  std::filesystem::create_directories(fifo.parent_path());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto scene = files.Write(
      "scene.json", Scene("", R"("templates": {"F": {"file": "templates/fifo.json"}},)"));
  // Nothing writes to the FIFO: a reader that opened it plainly would wait for ever.
  EXPECT_EQ(
      LoadError(engine, scene, files.Assets()),
      files.Display("templates/fifo.json") + ": cannot read the file: it is not a regular file");
  // The scene path itself gets the same check as a template file path, in the same words.
  EXPECT_EQ(LoadError(engine, fifo, files.Assets()),
            fifo.string() + ": cannot read the file: it is not a regular file");
  // Reading /dev/zero never reaches an end, so it too must be turned away before its content is
  // read.
  EXPECT_EQ(LoadError(engine, "/dev/zero", files.Assets()),
            "/dev/zero: cannot read the file: it is not a regular file");
}

TEST_F(SceneLoaderTest, LoadsTextAndReportsFaultsAsValues) {
  // A false result means that it loaded. No text.json is written: the text comes from memory and
  // the path gives it a name, as bytes.json does in the error below.
  EXPECT_FALSE(SceneLoader::TryLoadText(
      engine, Scene(R"({"name": "A"})", R"("settings": {"fixedDeltaTime": 0.01},)"),
      files.Dir() / "text.json", files.Assets(), ApplySceneSettings));
  EXPECT_NE(engine.Find("A"), nullptr);
  EXPECT_EQ(engine.Time().FixedDeltaTime(), 0.01f);
  // 1e400 is beyond the largest double, about 1.8e308. The fault comes back as a value instead of
  // an exception.
  const auto error = SceneLoader::TryLoadText(engine, R"({"objects": [1e400]})", "bytes.json",
                                              files.Assets(), nullptr);
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(), "bytes.json: /objects/0: number 1e400 is too large");
}

/// Loads `text` with the overrides; returns the error line, empty when it loaded.
std::string LoadWithOverrides(Engine& engine, SceneFiles& files, const std::string& text,
                              const std::vector<FieldOverride>& overrides) {
  // A SceneError becomes its text, so one comparison with the expected line covers both outcomes;
  // other exceptions pass through and fail the test.
  const auto path = files.Write("scene.json", text);
  try {
    SceneLoader::Load(engine, path, files.Assets(), ApplySceneSettings, overrides);
    return "";
  } catch (const SceneError& e) {
    return e.what();
  }
}

TEST_F(SceneLoaderTest, OverridesSetAFieldOnEveryComponentOfTheTypeBeforeAnythingRuns) {
  // A and A2 both have Fields, so one override has to reach a root and a child. A2 sets its own
  // speed of 4 and A its own label and target, which shows that overrides win over values in the
  // file.
  const std::string scene = Scene(R"json(
    {"name": "A", "components": [{"type": "Fields", "label": "a", "target": {"ref": "B"}}],
     "children": [{"name": "A2", "components": [{"type": "Fields", "speed": 4}]}]},
    {"name": "B", "components": [{"type": "Target", "value": 7}, {"type": "AwakeProbe"}]},
    {"name": "C", "components": [{"type": "Target", "value": 8}]})json");
  // Each entry is type, field and value text. Text that parses as JSON keeps its kind, so 2.5 is a
  // number, [1, 2] an array and the quoted text a string.
  ASSERT_EQ(LoadWithOverrides(engine, files, scene,
                              {{"Fields", "label", "file:houseads/"},  // not JSON: a string
                               {"Fields", "speed", "2.5"},
                               {"Fields", "label", "\"x=y\""},  // later ones win
                               {"Fields", "target", R"({"ref": "C"})"},
                               {"Fields", "weights", "[1, 2]"},
                               {"AwakeProbe", "target", R"({"ref": "C"})"}}),
            "");
  for (const char* path : {"A", "A/A2"}) {
    Fields& f = FieldsOf(path);
    EXPECT_EQ(f.label, "x=y") << path;
    EXPECT_EQ(f.speed, 2.5f) << path;
    ASSERT_NE(f.target.Get(), nullptr) << path;
    EXPECT_EQ(f.target->value, 8) << path;  // the override's reference, not the scene's
    EXPECT_EQ(f.weights, (std::vector<float>{1, 2})) << path;
  }
  // The only probe is on B, and the file gives it no target, so the single true must come from the
  // override.
  EXPECT_EQ(Probes().targetSet, (std::vector<bool>{true}));  // set before its Awake
}

TEST_F(SceneLoaderTest, AFaultyOverrideIsRefusedLikeABadSceneValueAndChangesNothing) {
  const std::string scene = Scene(R"({"name": "A", "components": [{"type": "Fields"}]})");
  // The source named in the error is the option, not the file, and a place inside the value
  // follows as a pointer: /1 is the second element of size. A bare 5 parses as a number, so it
  // does not fit the string field label.
  const std::pair<FieldOverride, std::string> cases[] = {
      {{"Fields", "speed", "fast"}, "--set Fields.speed: expected a number, got string"},
      {{"Fields", "label", "5"}, "--set Fields.label: expected a string, got number"},
      {{"Fields", "size", "[1, \"b\"]"}, "--set Fields.size: /1: expected a number, got string"},
      {{"Fields", "target", R"({"ref": "Nope"})"},
       "--set Fields.target: /ref: reference \"Nope\" resolves to nothing: the scene has no root "
       "object \"Nope\""},
      {{"Nope", "speed", "1"}, "--set Nope.speed: unknown component type \"Nope\""},
      {{"Fields", "nope", "1"}, "--set Fields.nope: unknown field \"nope\" of Fields"},
      {{"Target", "value", "1"}, "--set Target.value: the scene has no Target"},
  };
  // The rows share one engine and one scene. That works because a refused load leaves no A behind,
  // which is checked after each row, so the order of the rows does not matter.
  for (const auto& [override, error] : cases) {
    EXPECT_EQ(LoadWithOverrides(engine, files, scene, {override}), error);
    EXPECT_EQ(engine.Find("A"), nullptr);
  }
}

TEST(SceneErrorTest, IsOneLineEvenForNamesWithLineBreaks) {
  // A name from a file can hold a line break, which would split the message, so what() writes it
  // as an escape. Place() keeps the raw text.
  const SceneError error("scene.json", "/objects/0/a\nb", "unknown key \"a\nb\"");
  EXPECT_STREQ(error.what(), "scene.json: /objects/0/a\\u000ab: unknown key \"a\\u000ab\"");
  EXPECT_EQ(error.Place(), "/objects/0/a\nb");
  // With an empty place its part and separator are left out, so no double colon appears.
  EXPECT_EQ(SceneError("f.json", "", "no such file").what(), std::string("f.json: no such file"));
}

// ---------------------------------------------------------------------------------------------
// Bad inputs: each file set gives exactly one line.

struct BadCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  std::string scene;     // the text of scene.json
  std::string expected;  // the line, with FILE paths relative to the test folder
  std::vector<std::pair<std::string, std::string>> extraFiles = {};
};

/// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

std::string Objects(const std::string& objects, const std::string& extra = "") {
  return "{\"format\": 1, " + extra + "\"objects\": [" + objects + "]}";
}
// Puts the fields under test into Obj, the second root, so that such faults lie below the prefix
// kObj. The first root, A, has an Animator but no Target and two children named Dup, which the
// reference cases need. The text in more follows the last root, so it starts with a comma.
std::string WithFields(const std::string& fields, const std::string& more = "") {
  return Objects(R"json({"name": "A", "components": [{"type": "Animator"}],
    "children": [{"name": "Dup"}, {"name": "Dup"}]},
    {"name": "Obj", "components": [{"type": "Fields", )json" +
                 fields + "}]}" + more);
}
// Root 1 and component 0 are where WithFields puts the fields; the two have to change together. A
// field's name is added to the end, as in kObj followed by speed.
const char* const kObj = "scene.json: /objects/1/components/0/";

// Rows with good objects around the fault also check the place, and a fault inside a template file
// is reported under that file's name. In a cycle the error names the file that closes it:
// scene.json includes a.json, a.json includes b.json, and b.json naming a.json again is the fault.
std::vector<BadCase> BadCases() {
  // Places are JSON pointers, in which a slash inside a key is written ~1 and a tilde ~0: the
  // field a/b~c appears as a~1b~0c, and the template T/1 as T~11. The reason in the same line
  // keeps the key as the file spells it. Limits are tried from outside the range, such as layer 32
  // for 0 to 31 and small 300 for 0 to 255.
  return {
      {"RootNotAnObject", "[]", "scene.json: expected a JSON object, got array"},
      {"WrongFormat", R"json({"format": 2, "objects": []})json",
       "scene.json: /format: unsupported format 2 (this build reads format 1)"},
      {"FormatNotANumber", R"json({"format": "1", "objects": []})json",
       "scene.json: /format: expected the format number 1, got string"},
      {"UnknownTopKey", R"json({"format": 1, "object": []})json",
       "scene.json: /object: unknown key \"object\""},
      {"MissingObjects", R"json({"format": 1})json", "scene.json: missing \"objects\""},
      {"ObjectsNotAnArray", R"json({"format": 1, "objects": {}})json",
       "scene.json: /objects: expected an array of objects, got object"},
      {"DuplicateKey", R"json({"format": 1, "objects": [{"name": "A", "name": "B"}]})json",
       "scene.json: /objects/0/name: key \"name\" is given twice"},
      {"ObjectNotAnObject", Objects(R"json("A")json"),
       "scene.json: /objects/0: expected an object, got string"},
      {"MissingName", Objects(R"json({"tag": "X"})json"),
       "scene.json: /objects/0: missing \"name\""},
      {"NameNotAString", Objects(R"json({"name": 3})json"),
       "scene.json: /objects/0/name: expected a string, got number"},
      {"UnknownObjectKey", Objects(R"json({"name": "A", "nmae": "B"})json"),
       "scene.json: /objects/0/nmae: unknown key \"nmae\""},
      {"TemplatesInsideAnObject", Objects(R"json({"name": "A", "templates": {}})json"),
       "scene.json: /objects/0/templates: a \"templates\" section belongs at the top of a file"},
      {"ActiveNotABoolean", Objects(R"json({"name": "A", "active": "yes"})json"),
       "scene.json: /objects/0/active: expected a boolean, got string"},
      {"LayerTooHigh", Objects(R"json({"name": "A", "layer": 32})json"),
       "scene.json: /objects/0/layer: expected a layer 0-31, got 32"},
      {"LayerByName", Objects(R"json({"name": "A", "layer": "UI"})json"),
       "scene.json: /objects/0/layer: expected a layer 0-31, got \"UI\""},
      {"TransformUnknownKey", Objects(R"json({"name": "A", "transform": {"pos": [0, 0, 0]}})json"),
       "scene.json: /objects/0/transform/pos: unknown key \"pos\""},
      {"TransformWrongSize",
       Objects(R"json({"name": "A", "transform": {"rotation": [0, 0, 0, 1]}})json"),
       "scene.json: /objects/0/transform/rotation: expected an array of 3 numbers, got 4"},
      {"TransformAndRect", Objects(R"json({"name": "A", "transform": {}, "rect": {}})json"),
       "scene.json: /objects/0/rect: \"transform\" and \"rect\" cannot both be given"},
      {"ChildrenNotAnArray", Objects(R"json({"name": "A", "children": {}})json"),
       "scene.json: /objects/0/children: expected an array of objects, got object"},
      {"ChildFault", Objects(R"json({"name": "A", "children": [{"name": "B"}, {"nam": "C"}]})json"),
       "scene.json: /objects/0/children/1/nam: unknown key \"nam\""},
      {"ComponentsNotAnArray", Objects(R"json({"name": "A", "components": {}})json"),
       "scene.json: /objects/0/components: expected an array of components, got object"},
      {"ComponentWithoutType", Objects(R"json({"name": "A", "components": [{"speed": 1}]})json"),
       "scene.json: /objects/0/components/0: missing \"type\""},
      {"UnknownComponentType",
       Objects(R"json({"name": "A", "components": [{"type": "Nope"}]})json"),
       "scene.json: /objects/0/components/0/type: unknown component type \"Nope\""},
      {"TransformAsComponent",
       Objects(R"json({"name": "A", "components": [{"type": "Transform"}]})json"),
       "scene.json: /objects/0/components/0/type: \"Transform\" is given by \"transform\" or "
       "\"rect\", not as a component"},
      {"UnknownField", WithFields(R"json("sped": 1)json"),
       std::string(kObj) + "sped: unknown field \"sped\""},
      {"UnknownFieldEscaped", WithFields(R"json("a/b~c": 1)json"),
       std::string(kObj) + "a~1b~0c: unknown field \"a/b~c\""},
      {"NumberGotString", WithFields(R"json("speed": "fast")json"),
       std::string(kObj) + "speed: expected a number, got string"},
      {"NumberTooLarge", WithFields(R"json("speed": 1e40)json"),
       std::string(kObj) + "speed: number 1e+40 is too large"},
      {"IntegerGotFraction", WithFields(R"json("count": 1.5)json"),
       std::string(kObj) + "count: expected an integer, got number"},
      {"IntegerOutOfRange", WithFields(R"json("small": 300)json"),
       std::string(kObj) + "small: expected an integer from 0 to 255, got 300"},
      {"BooleanGotNumber", WithFields(R"json("flag": 1)json"),
       std::string(kObj) + "flag: expected a boolean, got number"},
      {"StringGotNull", WithFields(R"json("label": null)json"),
       std::string(kObj) + "label: expected a string, got null"},
      {"UnknownEnumMember", WithFields(R"json("mode": "Swim")json"),
       std::string(kObj) + "mode: unknown member \"Swim\""},
      {"EnumGotBoolean", WithFields(R"json("mode": true)json"),
       std::string(kObj) + "mode: expected a member name or number, got boolean"},
      {"VectorWrongSize", WithFields(R"json("offset": [1, 2])json"),
       std::string(kObj) + "offset: expected an array of 3 numbers, got 2"},
      {"VectorGotObject", WithFields(R"json("size": {"x": 1})json"),
       std::string(kObj) + "size: expected an array of 2 numbers, got object"},
      {"VectorElementWrong", WithFields(R"json("offset": [1, true, 3])json"),
       std::string(kObj) + "offset/1: expected a number, got boolean"},
      {"ArrayGotNumber", WithFields(R"json("weights": 1)json"),
       std::string(kObj) + "weights: expected an array, got number"},
      {"ArrayElementWrong", WithFields(R"json("weights": [1, "2"])json"),
       std::string(kObj) + "weights/1: expected a number, got string"},
      {"BadHexColour", WithFields(R"json("tint": "#12345")json"),
       std::string(kObj) + "tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
      {"ColourWrongSize", WithFields(R"json("tint": [1, 1])json"),
       std::string(kObj) + "tint: expected a colour [r,g,b] or [r,g,b,a], got 2 numbers"},
      {"UnknownCurve", WithFields(R"json("curve": "wobbly")json"),
       std::string(kObj) + "curve: unknown curve \"wobbly\""},
      {"BadConstantCurve", WithFields(R"json("curve": "constant:x")json"),
       std::string(kObj) + "curve: bad constant curve \"constant:x\""},
      {"CurveKeyWrongSize", WithFields(R"json("curve": {"keys": [[0, 1], [1, 2, 3]]})json"),
       std::string(kObj) +
           "curve/keys/1: expected a key [time, value] or [time, value, inTangent, outTangent]"},
      {"CurveUnknownKey", WithFields(R"json("curve": {"keys": [], "wrap": 1})json"),
       std::string(kObj) + "curve/wrap: unknown key \"wrap\" in a curve"},
      {"LayerMaskBadLayer", WithFields(R"json("mask": [0, 40])json"),
       std::string(kObj) + "mask/1: expected a layer number 0-31, got 40"},
      {"LayerMaskGotString", WithFields(R"json("mask": "Default")json"),
       std::string(kObj) + "mask: expected an array of layers or a mask, got string"},
      {"RecordGotArray", WithFields(R"json("record": [])json"),
       std::string(kObj) + "record: expected an object, got array"},
      {"RecordUnknownField", WithFields(R"json("record": {"Progres": 1})json"),
       std::string(kObj) + "record/Progres: unknown field \"Progres\""},
      {"RecordInArrayBadReference",
       WithFields(R"json("records": [{}, {"Unit": {"ref": "Nobody"}}])json"),
       std::string(kObj) + "records/1/Unit/ref: reference \"Nobody\" resolves to nothing: the "
                           "scene has no root object \"Nobody\""},
      {"ReferenceThroughDuplicateNames", WithFields(R"json("object": {"ref": "A/Dup/Deeper"})json"),
       std::string(kObj) + "object/ref: reference \"A/Dup/Deeper\" is ambiguous: \"A\" has 2 "
                           "children named \"Dup\""},
      {"ReferenceNoSuchChild", WithFields(R"json("object": {"ref": "A/Nope"})json"),
       std::string(kObj) + "object/ref: reference \"A/Nope\" resolves to nothing: \"A\" has no "
                           "child \"Nope\""},
      {"ReferenceAmbiguousRoot",
       WithFields(R"json("object": {"ref": "Twin"})json",
                  R"json(, {"name": "Twin"}, {"name": "Twin"})json"),
       std::string(kObj) + "object/ref: reference \"Twin\" is ambiguous: the scene has 2 root "
                           "objects named \"Twin\""},
      {"ReferenceWithoutWantedComponent", WithFields(R"json("target": {"ref": "A"})json"),
       std::string(kObj) + "target/ref: reference \"A\" resolves to nothing: \"A\" has no Target"},
      {"ReferenceNamedComponentMissing",
       WithFields(R"json("target": {"ref": "A", "component": "SpecialTarget"})json"),
       std::string(kObj) + "target/component: \"A\" has no SpecialTarget"},
      {"ReferenceNamedComponentDoesNotFit",
       WithFields(R"json("target": {"ref": "A", "component": "Animator"})json"),
       std::string(kObj) + "target/component: the field takes Target, not Animator"},
      {"ReferenceUnknownComponentType",
       WithFields(R"json("target": {"ref": "A", "component": "Nope"})json"),
       std::string(kObj) + "target/component: unknown component type \"Nope\""},
      {"ReferenceGotString", WithFields(R"json("target": "A")json"),
       std::string(kObj) +
           "target: expected a reference {\"ref\": path} or {\"template\": name}, got string"},
      {"ReferenceEmptyObject", WithFields(R"json("object": {})json"),
       std::string(kObj) + "object: expected a reference {\"ref\": path} or {\"template\": name}"},
      {"ReferenceBothKinds", WithFields(R"json("object": {"ref": "A", "template": "T"})json"),
       std::string(kObj) + "object: a reference takes \"ref\" or \"template\", not both"},
      {"ReferenceUnknownKey", WithFields(R"json("object": {"path": "A"})json"),
       std::string(kObj) + "object/path: unknown key \"path\" in a reference"},
      {"ReferenceDotInScene", WithFields(R"json("object": {"ref": "."})json"),
       std::string(kObj) +
           "object/ref: \".\" is a template's root; a scene reference starts with a root "
           "object's name"},
      {"ReferenceEmptyName", WithFields(R"json("object": {"ref": "A//Dup"})json"),
       std::string(kObj) + "object/ref: reference \"A//Dup\" has an empty name"},
      {"ReferenceEmpty", WithFields(R"json("object": {"ref": ""})json"),
       std::string(kObj) + "object/ref: empty reference path"},
      {"UnknownTemplateReference", WithFields(R"json("prefab": {"template": "Nope"})json"),
       std::string(kObj) + "prefab/template: unknown template \"Nope\""},
      {"TemplateWithoutWantedComponent",
       Objects(
           R"json({"name": "A", "components": [{"type": "Fields", "target": {"template": "T"}}]})json",
           R"json("templates": {"T": {"name": "T"}},)json"),
       "scene.json: /objects/0/components/0/target/template: template \"T\" has no Target"},
      {"ReferenceInsideTemplateMissing",
       Objects("", R"json("templates": {"T": {"name": "T", "components": [{"type": "Fields",
          "object": {"ref": "T/Child"}}], "children": [{"name": "Child"}]}},)json"),
       "scene.json: /templates/T/components/0/object/ref: reference \"T/Child\" resolves to "
       "nothing: the template's root has no child \"T\""},
      {"MissingAsset", WithFields(R"json("sound": {"asset": "Sounds/none.wav"})json"),
       std::string(kObj) + "sound/asset: missing asset \"Sounds/none.wav\""},
      {"AbsoluteAsset", WithFields(R"json("sound": {"asset": "/etc/hostname"})json"),
       std::string(kObj) +
           "sound/asset: asset path \"/etc/hostname\" must be relative to the assets folder"},
      {"AssetEscapingTheRoot", WithFields(R"json("sound": {"asset": "../scene.json"})json"),
       std::string(kObj) + "sound/asset: asset path \"../scene.json\" leaves the assets folder"},
      {"AssetEscapingThroughAFolder",
       WithFields(R"json("sound": {"asset": "Sounds/../../scene.json"})json"),
       std::string(kObj) +
           "sound/asset: asset path \"Sounds/../../scene.json\" leaves the assets folder"},
      {"AssetIsAFolder",
       WithFields(R"json("sound": {"asset": "Sounds"})json"),
       std::string(kObj) + "sound/asset: asset \"Sounds\" is a folder, not a file",
       {{"assets/Sounds/a.wav", "RIFF"}}},
      {"AssetUnknownKey",
       WithFields(R"json("sound": {"asset": "Sounds/a.wav", "loop": true})json"),
       std::string(kObj) + "sound/loop: unknown key \"loop\" in an asset",
       {{"assets/Sounds/a.wav", "RIFF"}}},
      {"AssetGotString", WithFields(R"json("sound": "Sounds/a.wav")json"),
       std::string(kObj) + "sound: expected an asset {\"asset\": path}, got string"},
      {"SpriteOnAFileField",
       WithFields(R"json("sound": {"asset": "Sounds/a.wav", "sprite": "S"})json"),
       std::string(kObj) + "sound/sprite: this field takes a file, not a sprite",
       {{"assets/Sounds/a.wav", "RIFF"}}},
      {"UnknownSetting", Objects("", R"json("settings": {"gravityy": [0, 0, 0]},)json"),
       "scene.json: /settings/gravityy: unknown setting \"gravityy\""},
      {"FixedDeltaTimeNotPositive", Objects("", R"json("settings": {"fixedDeltaTime": 0},)json"),
       "scene.json: /settings/fixedDeltaTime: expected a positive number of seconds, got 0"},
      {"GravityWrongSize", Objects("", R"json("settings": {"gravity": [0, -9.81]},)json"),
       "scene.json: /settings/gravity: expected an array of 3 numbers, got 2"},
      {"UnknownInstance", Objects(R"json({"name": "A", "instance": "Nope"})json"),
       "scene.json: /objects/0/instance: unknown template \"Nope\""},
      {"InstanceWithComponents",
       Objects(R"json({"instance": "T", "components": []})json",
               R"json("templates": {"T": {"name": "T"}},)json"),
       "scene.json: /objects/0/components: an instance takes \"overrides\", not \"components\""},
      {"OverridesWithoutInstance", Objects(R"json({"name": "A", "overrides": {}})json"),
       "scene.json: /objects/0/overrides: \"overrides\" is only for instances (objects with "
       "\"instance\")"},
      {"OverrideOfAMissingComponent",
       Objects(R"json({"instance": "T", "overrides": {"Animator": {}}})json",
               R"json("templates": {"T": {"name": "T"}},)json"),
       "scene.json: /objects/0/overrides/Animator: the copy of template \"T\" has no Animator"},
      {"OverrideOfAnUnknownType",
       Objects(R"json({"instance": "T", "overrides": {"Nope": {}}})json",
               R"json("templates": {"T": {"name": "T"}},)json"),
       "scene.json: /objects/0/overrides/Nope: unknown component type \"Nope\""},
      {"OverrideUnknownField",
       Objects(R"json({"instance": "T", "overrides": {"Target": {"valu": 1}}})json",
               R"json("templates": {"T": {"name": "T", "components": [{"type": "Target"}]}},)json"),
       "scene.json: /objects/0/overrides/Target/valu: unknown field \"valu\""},
      {"TemplatesNotAnObject", Objects("", R"json("templates": [],)json"),
       "scene.json: /templates: expected an object of templates by name, got array"},
      {"TemplateNotAnObject", Objects("", R"json("templates": {"T": "t.json"},)json"),
       "scene.json: /templates/T: expected a template object or {\"file\": path}, got string"},
      {"TemplateFileWithOtherKeys",
       Objects("", R"json("templates": {"T": {"file": "t.json", "name": "T"}},)json"),
       "scene.json: /templates/T/name: a template given by \"file\" takes no other key"},
      {"TemplateFault",
       Objects("",
               R"json("templates": {"T": {"name": "T", "components": [{"type": "Nope"}]}},)json"),
       "scene.json: /templates/T/components/0/type: unknown component type \"Nope\""},
      {"UnusedTemplateFaultStillReported",
       Objects(R"json({"name": "A"})json", R"json("templates": {"T/1": {"nam": "T"}},)json"),
       "scene.json: /templates/T~11/nam: unknown key \"nam\""},
      {"MissingTemplateFile", Objects("", R"json("templates": {"E": {"file": "nope.json"}},)json"),
       "scene.json: /templates/E/file: template file \"nope.json\" not found"},
      {"TemplateFileIncludesTheScene",
       Objects("", R"json("templates": {"Self": {"file": "scene.json"}},)json"),
       "scene.json: /templates/Self/file: template file \"scene.json\" includes itself"},
      {"TemplateFileCycle",
       Objects("", R"json("templates": {"A": {"file": "templates/a.json"}},)json"),
       "templates/b.json: /templates/A/file: template file \"a.json\" includes itself",
       {{"templates/a.json", R"json({"templates": {"B": {"file": "b.json"}}, "name": "A"})json"},
        {"templates/b.json", R"json({"templates": {"A": {"file": "a.json"}}, "name": "B"})json"}}},
      {"TemplateFileFault",
       Objects("", R"json("templates": {"A": {"file": "templates/a.json"}},)json"),
       "templates/a.json: /components/0/sped: unknown field \"sped\"",
       {{"templates/a.json",
         R"json({"name": "A", "components": [{"type": "Fields", "sped": 1}]})json"}}},
      {"TemplateFileNotAnObject",
       Objects("", R"json("templates": {"A": {"file": "templates/a.json"}},)json"),
       "templates/a.json: expected a JSON object (the template's root object), got array",
       {{"templates/a.json", "[]"}}},
      {"TemplateFileWrongFormat",
       Objects("", R"json("templates": {"A": {"file": "templates/a.json"}},)json"),
       "templates/a.json: /format: unsupported format 3 (this build reads format 1)",
       {{"templates/a.json", R"json({"format": 3, "name": "A"})json"}}},
      {"TemplateFileSyntaxError",
       Objects("", R"json("templates": {"A": {"file": "templates/a.json"}},)json"),
       "templates/a.json: line 2, column 1: syntax error while parsing object - unexpected end of "
       "input; expected '}'",
       {{"templates/a.json", "{\"name\": \"A\"\n"}}},
      {"TemplateContainsItself",
       Objects("",
               R"json("templates": {"A": {"name": "A", "children": [{"instance": "A"}]}},)json"),
       "scene.json: /templates/A/children/0/instance: template \"A\" contains itself (A -> A)"},
      {"TemplatesContainEachOther",
       Objects("", R"json("templates": {"A": {"name": "A", "children": [{"instance": "B"}]},
                                        "B": {"instance": "A"}},)json"),
       "scene.json: /templates/B/instance: template \"A\" contains itself (A -> B -> A)"},
      // Numbers and counts beyond their range.
      {"NumberBeyondADouble", WithFields(R"json("speed": 1e400)json"),
       std::string(kObj) + "speed: number 1e400 is too large"},
      {"NegativeNumberBeyondADouble",
       Objects(R"json({"name": "A", "transform": {"position": [0, -1e400, 0]}})json"),
       "scene.json: /objects/0/transform/position/1: number -1e400 is too large"},
      {"IntegerBeyondItsField", WithFields(R"json("count": 3000000000)json"),
       std::string(kObj) + "count: expected an integer from -2147483648 to 2147483647, got "
                           "3000000000"},
      {"BurstBeyondItsMaximum",
       Objects(R"json({"name": "A", "components": [{"type": "ParticleSystem",
                                                   "burstCount": 2000000000}]})json"),
       "scene.json: /objects/0/components/0/burstCount: expected an integer from 0 to 10000, got "
       "2000000000"},
      {"NegativeBurst", Objects(R"json({"name": "A", "components": [{"type": "ParticleSystem",
                                                   "burstCount": -1}]})json"),
       "scene.json: /objects/0/components/0/burstCount: expected an integer from 0 to 10000, got "
       "-1"},
      {"AnimationKeyBeyondAFloat",
       Objects(R"json({"name": "A", "components": [{"type": "Animator", "states": [{"name": "S",
          "clip": {"length": 1, "tracks": [{"path": ".", "property": "localScale",
                                            "keys": [[0, 1e39]]}]}}]}]})json"),
       "scene.json: /objects/0/components/0/states/0/clip/tracks/0/keys/0/1: number 1e+39 is too "
       "large"},
      {"FixedDeltaTimeTooSmall", Objects("", R"json("settings": {"fixedDeltaTime": 1e-9},)json"),
       "scene.json: /settings/fixedDeltaTime: expected a number of seconds from 0.0001 to 1, got "
       "1e-09"},
      {"FixedDeltaTimeTooLarge", Objects("", R"json("settings": {"fixedDeltaTime": 5},)json"),
       "scene.json: /settings/fixedDeltaTime: expected a number of seconds from 0.0001 to 1, got "
       "5"},
      {"DuplicateKeyInATemplateFile",
       Objects("", R"json("templates": {"A": {"file": "templates/a.json"}},)json"),
       "templates/a.json: /name: key \"name\" is given twice",
       {{"templates/a.json", R"json({"name": "A", "name": "B"})json"}}},
      // Paths that leave the asset tree or hold a NUL byte.
      {"TemplateFileAbsolute",
       Objects("", R"json("templates": {"E": {"file": "/etc/hostname"}},)json"),
       "scene.json: /templates/E/file: template file path \"/etc/hostname\" must be relative to "
       "the file naming it"},
      {"TemplateFileLeavingTheTree",
       Objects("", R"json("templates": {"E": {"file": "templates/../../outside.json"}},)json"),
       "scene.json: /templates/E/file: template file path \"templates/../../outside.json\" leaves "
       "the scene's folder"},
      {"TemplateFileWithANulByte",
       Objects("", R"json("templates": {"E": {"file": "templates/a.json\u0000.txt"}},)json"),
       "scene.json: /templates/E/file: template file path \"templates/a.json\\u0000.txt\" holds "
       "a NUL byte",
       {{"templates/a.json", R"json({"name": "A"})json"}}},
      {"TemplateFileIsAFolder",
       Objects("", R"json("templates": {"E": {"file": "templates"}},)json"),
       "templates: cannot read the file: it is a folder",
       {{"templates/a.json", "{}"}}},
      {"AssetWithANulByte",
       WithFields(R"json("sound": {"asset": "Sounds/a.wav\u0000x"})json"),
       std::string(kObj) + "sound/asset: asset path \"Sounds/a.wav\\u0000x\" holds a NUL byte",
       {{"assets/Sounds/a.wav", "RIFF"}}},
      {"TemplateReferredToWhileItsRootIsMade",
       Objects("", R"json("templates": {"A": {"instance": "B"},
          "B": {"name": "B", "components": [{"type": "Fields", "prefab": {"template": "A"}}]}},)json"),
       "scene.json: /templates/B/components/0/prefab/template: template \"A\" is referred to "
       "while its root is being made (A -> B -> A)"},
  };
}

class BadSceneTest : public testing::TestWithParam<BadCase> {
 protected:
  // Needed first: without the types, rows about fields would stop at an unknown component type
  // instead of the fault they describe.
  void SetUp() override { RegisterTestComponents(); }
};

TEST_P(BadSceneTest, ReportsOneLine) {
  const BadCase& c = GetParam();
  SceneFiles files;
  for (auto& [rel, text] : c.extraFiles) files.Write(rel, text);
  const auto path = files.Write("scene.json", c.scene);
  Engine engine;
  const std::string error = LoadError(engine, path, files.Assets());
  // Joining the folder to the expected line completes the file name at its start, so scene.json:
  // /objects/0 becomes the full path followed by the same place and reason. This works because
  // each line in the table starts with a relative file name; the slashes further on are kept as
  // they are.
  EXPECT_EQ(error, (files.Dir() / c.expected).string());
  // This holds the table to the rule as well: an expected text with a line break in it would fail
  // here.
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_TRUE(engine.Roots().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, BadSceneTest, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rs::scenetest
