/*
 * Tests how a unit rides along the points of its path: when it arrives, waits, fires the sets
 * attached to a point, restarts, dies or loses a point on the way. A probe unit notes the frame or
 * value of each callback, and the fixture builds paths along the x axis, so a position reads
 * directly as progress. Tests call Play, step the engine by eighths of a second and compare exact
 * frame numbers; a one-second segment therefore ends in frame 8. Play itself runs before the first
 * step, so what happens inside it is noted as frame 0.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/units/Unit.h"
#include "game/units/UnitPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/support/Fields.h"

namespace rs::test {
namespace {

using nlohmann::json;
constexpr float kDt = 0.125f;  // exact in binary, so frame numbers are exact

/// A unit that records when it is played, reaches its path's end and is asked to animate.
class ProbeUnit : public Unit {
 public:
  // The frame is noted before the base class starts the ride, so a ride that ends inside Play
  // still has its start on record.
  void Play() override {
    playFrames.push_back(static_cast<int>(Time().FrameCount()));
    Unit::Play();
  }
  void OnPathEnd() override { endFrames.push_back(static_cast<int>(Time().FrameCount())); }
  // Passes the value on after noting it, so the unit's normal handling of progress still takes
  // place.
  void UpdateProgress(float progress) override {
    progressCalls.push_back(progress);
    Unit::UpdateProgress(progress);
  }
  void PlayAnimation(const std::string& name) override {
    animations.push_back(name);
    Unit::PlayAnimation(name);
  }
  // While this is false the unit stays at the point it has reached; tests flip canLeave to hold
  // and release it.
  bool CanLeavePoint() override { return canLeave; }

  std::vector<int> playFrames, endFrames;
  std::vector<float> progressCalls;
  std::vector<std::string> animations;
  bool canLeave = true;
};

class UnitTest : public ::testing::Test {
 protected:
  /// A path object with one point child per entry of `points` (x position, point fields).
  UnitPath& MakePath(const std::string& name, const std::vector<std::pair<float, json>>& points) {
    // The points are attached before UnitPath is added and before the tree enters the scene, so
    // the path has its children at either moment. The reference to the root stays usable after the
    // handle is moved away, because it refers to the object itself.
    auto tree = engine.CreateDetached(name);
    GameObject& root = *tree;
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject& p = engine.AddToScene(engine.CreateDetached(name + "P" + std::to_string(i)),
                                        &root.GetTransform());
      p.GetTransform().SetLocalPosition({points[i].first, 0, 0});
      p.AddComponent<UnitPathPoint>();
    }
    auto& path = root.AddComponent<UnitPath>();
    engine.AddToScene(std::move(tree));
    // Fields are filled in once the tree is in the scene. Children keep the order in which they
    // were added, so child i belongs to entry i of points.
    for (size_t i = 0; i < points.size(); ++i)
      SetFields(*root.Children()[i]->GetComponent<UnitPathPoint>(), points[i].second);
    return path;
  }
  ProbeUnit& MakeUnit(const std::string& name, UnitPath& path) {
    auto& unit = engine.CreateObject(name).AddComponent<ProbeUnit>();
    unit.SetPath(path);
    return unit;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }

  Engine engine;
};

struct SetsCase {
  const char* name;
  std::vector<float> progress;
  std::vector<int> expectedFrames;  // frame in which each listed unit is played; -1: never
};
void PrintTo(const SetsCase& c, std::ostream* os) { *os << c.name; }

class ActivateSetsTest : public UnitTest, public ::testing::WithParamInterface<SetsCase> {};

// A one-second segment at 1/8 s frames: the shown ratio is (frame - 1) / 8 after each resume.
TEST_P(ActivateSetsTest, FireInTheFrameAfterTheShownRatioReachesTheirMark) {
  const auto& param = GetParam();
  json sets = json::array();
  std::vector<ProbeUnit*> targets;
  // The targets come first because the rider's sets refer to them by name. Their one-point paths
  // end at once, so playing one leaves no ride behind.
  for (size_t i = 0; i < param.progress.size(); ++i) {
    const std::string name = "T" + std::to_string(i);
    targets.push_back(&MakeUnit(name, MakePath(name + "Path", {{0, json::object()}})));
    sets.push_back({{"Progress", param.progress[i]}, {"Unit", {{"ref", name}}}});
  }
  ProbeUnit& rider = MakeUnit(
      "Rider",
      MakePath("Path", {{0, json::object()}, {10, {{"moveTime", 1.0}, {"activateSets", sets}}}}));
  rider.Play();
  // Four frames more than the ride needs, so a set that fired late would be noticed.
  Frames(12);
  ASSERT_EQ(rider.endFrames, std::vector<int>{8});
  for (size_t i = 0; i < targets.size(); ++i) {
    const std::vector<int> expected = param.expectedFrames[i] < 0
                                          ? std::vector<int>{}
                                          : std::vector<int>{param.expectedFrames[i]};
    EXPECT_EQ(targets[i]->playFrames, expected) << "set " << i;
  }
}

// One set at most fires per resume, plus one at arrival. Two marks at 0.5 are due in frame 5, when
// the shown ratio is 4/8, so the second waits until frame 6. With 0.8 before 0.2, the first is not
// due until frame 8, at 7/8, and holds back the second, which takes the arrival check of the same
// frame. With 0.9 and 0.95, 7/8 is too little for either; arrival fires the first and nothing is
// left for the second.
INSTANTIATE_TEST_SUITE_P(
    Marks, ActivateSetsTest,
    ::testing::Values(SetsCase{"TwoAtHalf", {0.5f, 0.5f}, {5, 6}},
                      SetsCase{"ZeroOnFirstResume", {0.0f}, {1}},
                      SetsCase{"OneAtArrival", {1.0f}, {8}},
                      SetsCase{"StoredOrderWins", {0.8f, 0.2f}, {8, 8}},
                      SetsCase{"SecondDueAtArrivalNeverFires", {0.9f, 0.95f}, {8, -1}},
                      SetsCase{"AboveOneNeverFires", {1.5f}, {-1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitTest, PlayWithoutAPathRidesNothingAndDoesNotCrash) {
  auto& unit = engine.CreateObject("Lonely").AddComponent<ProbeUnit>();
  unit.Play();
  Frames(2);
  EXPECT_TRUE(unit.endFrames.empty());
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(UnitTest, OnePointPathEndsInsidePlay) {
  ProbeUnit& unit = MakeUnit("U", MakePath("Path", {{3, json::object()}}));
  unit.Play();
  // Frame 0 means the end came before any step: with no segment to ride, Play places the unit on
  // the point and finishes.
  EXPECT_EQ(unit.endFrames, std::vector<int>{0});
  EXPECT_TRUE(unit.IsAlive());
  EXPECT_EQ(unit.GetTransform().Position(), Vector3(3, 0, 0));
}

TEST_F(UnitTest, DelayZeroPassesThePointInTheArrivalFrameAndADelayWaits) {
  ProbeUnit& fast = MakeUnit(
      "Fast",
      MakePath("A", {{0, json::object()}, {1, {{"moveTime", 0.25}}}, {2, {{"moveTime", 0.25}}}}));
  ProbeUnit& slow =
      MakeUnit("Slow", MakePath("B", {{0, json::object()},
                                      {1, {{"moveTime", 0.25}, {"startDelayTime", 0.25}}},
                                      {2, {{"moveTime", 0.25}}}}));
  fast.Play();
  slow.Play();
  Frames(2);
  EXPECT_FLOAT_EQ(fast.GetTransform().Position().x, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(fast.GetTransform().Position().x, 1.5f);  // already half-way on segment 2
  EXPECT_FLOAT_EQ(slow.GetTransform().Position().x, 1.0f);  // still waiting at the point
  // Each segment takes two frames. The fast unit ends in frame 4; the slow one arrives in frame 2,
  // waits two frames and ends in frame 6.
  Frames(4);
  EXPECT_EQ(fast.endFrames, std::vector<int>{4});
  EXPECT_EQ(slow.endFrames, std::vector<int>{6});
}

TEST_F(UnitTest, HeldUnitShowsNoProgressUntilReleased) {
  ProbeUnit& unit = MakeUnit(
      "U", MakePath("Path", {{0, json::object()}, {1, {{"moveTime", 0.25}}}, {2, json::object()}}));
  unit.canLeave = false;
  unit.Play();
  Frames(2);
  // Counted on arrival, so that any report made during the ten held frames would show up as a
  // difference.
  const size_t callsAtArrival = unit.progressCalls.size();
  EXPECT_EQ(unit.progressCalls.back(), 1.0f);
  Frames(10);
  EXPECT_EQ(unit.progressCalls.size(), callsAtArrival);
  unit.canLeave = true;
  Frames(2);  // leaves now; the next segment reports from its first resume
  EXPECT_GT(unit.progressCalls.size(), callsAtArrival);
}

TEST_F(UnitTest, MoveTimeZeroUsesMoveSpeedAndCurvesNeverOvershoot) {
  UnitPath& path = MakePath(
      "Path", {{0, json::object()}, {2, {{"moveCurve", "constant:2"}}}, {4, json::object()}});
  ProbeUnit& unit = MakeUnit("U", path);
  // Neither segment sets a moveTime, so the length of both comes from distance and speed, and the
  // ride ends in frame 8.
  SetFields(unit, {{"moveSpeed", 4.0}});  // 2 units at 4/s: half a second, 4 frames
  unit.Play();
  EXPECT_FLOAT_EQ(unit.GetTransform().Position().x, 2.0f);  // curve value 2 clamps to the end
  Frames(4);
  EXPECT_FLOAT_EQ(unit.GetTransform().Position().x, 2.0f);
  Frames(4);
  EXPECT_EQ(unit.endFrames, std::vector<int>{8});
}

TEST_F(UnitTest, PlayWhileMovingRestartsFromTheFirstPoint) {
  ProbeUnit& unit =
      MakeUnit("U", MakePath("Path", {{0, json::object()}, {8, {{"moveTime", 1.0}}}}));
  unit.Play();
  Frames(4);
  EXPECT_FLOAT_EQ(unit.GetTransform().Position().x, 4.0f);
  // The second Play replaces the running ride. Had the first one gone on, it would have reported
  // an end in frame 8; instead there is a single end, at 4 + 8 = 12.
  unit.Play();
  EXPECT_FLOAT_EQ(unit.GetTransform().Position().x, 0.0f);
  Frames(8);
  EXPECT_EQ(unit.endFrames, std::vector<int>{12});
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(UnitTest, AnimationSetsUseMemberNamesOrDigits) {
  ProbeUnit& unit =
      MakeUnit("U", MakePath("Path", {{0, json::object()},
                                      {1,
                                       {{"moveTime", 0.25},
                                        {"animationSets",
                                         {{{"Progress", 0}, {"AnimationType", "Run"}},
                                          {{"Progress", 0}, {"AnimationType", 7}}}}}}}));
  unit.Play();
  Frames(3);
  // Both sets are due at once and come out in stored order. The number 7 reaches the unit as the
  // text "7".
  EXPECT_EQ(unit.animations, (std::vector<std::string>{"Run", "7"}));
}

TEST_F(UnitTest, DieClearsTheFlagRaisesTheActionAndLeavesTheRoutine) {
  ProbeUnit& unit =
      MakeUnit("U", MakePath("Path", {{0, json::object()}, {8, {{"moveTime", 1.0}}}}));
  int deaths = 0;
  unit.DieAction.Add([&] { ++deaths; });
  // A unit is not alive until it is played, so the check after Die only means something because
  // Play has set the flag in between.
  EXPECT_FALSE(unit.IsAlive());
  unit.Play();
  unit.Die();
  EXPECT_FALSE(unit.IsAlive());
  EXPECT_EQ(deaths, 1);
  // Dying does not stop the ride: the unit still reaches the end in frame 8.
  Frames(8);
  EXPECT_EQ(unit.endFrames, std::vector<int>{8});
}

TEST_F(UnitTest, SetPathDetachesAPathAuthoredBelowTheUnitKeepingItsPose) {
  GameObject& unitObject = engine.CreateObject("U");
  unitObject.GetTransform().SetPosition({5, 0, 0});
  UnitPath& path = MakePath("Path", {{1, json::object()}});
  // Passing false keeps the local pose, so the path moves with its new parent and its point lies
  // at 5 + 1 = 6.
  path.GetTransform().SetParent(&unitObject.GetTransform(), false);
  auto& unit = unitObject.AddComponent<ProbeUnit>();
  unit.SetPath(path);
  EXPECT_EQ(path.GetTransform().Parent(), nullptr);
  EXPECT_FLOAT_EQ(path.Points()[0]->Position().x, 6.0f);
  unit.Init();
  // Init moves the unit onto the first point. If the path were still its child, that move would
  // carry the point along to 7.
  EXPECT_FLOAT_EQ(unitObject.GetTransform().Position().x, 6.0f);
}

struct LostPointCase {
  const char* name;
  int framesBefore;  // frames ridden before P1 is destroyed (arrival is in frame 8)
  bool heldAtP1;     // the unit may not leave P1 until the point is gone
};
void PrintTo(const LostPointCase& c, std::ostream* os) { *os << c.name; }

class LostPointTest : public UnitTest, public ::testing::WithParamInterface<LostPointCase> {};

// The ride holds its points by handle and reads them again after every wait: a point destroyed
// while the unit rides toward it or waits at it ends the ride with one warning.
TEST_P(LostPointTest, APointDestroyedDuringTheRideEndsItWithAWarning) {
  ProbeUnit& unit = MakeUnit(
      "U", MakePath("Path",
                    {{0, json::object()}, {10, {{"moveTime", 1.0}}}, {20, {{"moveTime", 1.0}}}}));
  std::vector<std::string> warnings;
  // The sink holds a reference to the local list, so it must be removed before the first ASSERT,
  // which can leave the test early.
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  unit.canLeave = !GetParam().heldAtP1;
  unit.Play();
  Frames(GetParam().framesBefore);
  const Vector3 where = unit.GetTransform().Position();
  // MakePath names points after the path plus "P" and an index, so this is the second point, the
  // target of the first segment.
  engine.DestroyImmediate(*engine.Find("Path/PathP1"));
  unit.canLeave = true;
  // Longer than the whole ride of 16 frames, so a unit that carried on regardless would have moved
  // or reached the end.
  Frames(20);
  Log::RemoveSink(sink);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("U"), std::string::npos);
  EXPECT_EQ(unit.GetTransform().Position(), where);
  EXPECT_TRUE(unit.endFrames.empty());
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

// After 3 frames the unit is at 10 * 3/8 = 3.75, still on its way; after 10 it has been held at
// the point for two frames.
INSTANTIATE_TEST_SUITE_P(Moments, LostPointTest,
                         ::testing::Values(LostPointCase{"RidingTowardIt", 3, false},
                                           LostPointCase{"WaitingAtIt", 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
