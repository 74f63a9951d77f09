/*
 * Checks when the engine calls its extensions relative to components, and when a transform tells
 * its watchers of a move. The extension tests share one log through a file-level pointer: each
 * points it at a local vector, runs an engine in an inner block, and compares the order of entries
 * once the engine is gone. The watcher tests count calls instead: a change is reported once, and
 * further changes stay silent until the watched pose is read again.
 */
#include "platform/core/EngineExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TransformWatcher.h"

namespace rs {
namespace {

// Must be set before an engine runs and stay set until it is destroyed: the destructors below
// write through it without a null check.
std::vector<std::string>* journal = nullptr;

class Steps : public EngineExtension {
 public:
  ~Steps() override { journal->push_back("extension destroyed"); }
  void PhysicsStep(float dt) override { journal->push_back("step " + std::to_string(dt)); }
};

class Recorder : public Component {
 public:
  ~Recorder() override { journal->push_back("component destroyed"); }
  void FixedUpdate() override { journal->push_back("FixedUpdate"); }
};

TEST(EngineExtensionTest, MadeOnceSteppedAfterFixedUpdateAndDestroyedAfterTheScene) {
  std::vector<std::string> log;
  journal = &log;
  {
    Engine engine;
    EXPECT_EQ(engine.FindExtension<Steps>(), nullptr);
    Steps& steps = engine.Extension<Steps>();
    EXPECT_EQ(&engine.Extension<Steps>(), &steps);
    EXPECT_EQ(engine.FindExtension<Steps>(), &steps);
    engine.CreateObject("A").AddComponent<Recorder>();
    engine.onPhysicsStep = [&](float) { log.push_back("onPhysicsStep"); };
    engine.Step(0.02f);  // Start
    engine.Step(0.02f);
  }
  journal = nullptr;
  // Each fixed step logs component, extension, then callback; closing the block adds the two
  // destructor entries.
  const std::vector<std::string> expected = {
      "FixedUpdate",   "step 0.020000", "onPhysicsStep",       "FixedUpdate",
      "step 0.020000", "onPhysicsStep", "component destroyed", "extension destroyed"};
  // The first frame's fixed step runs before Start registers the component.
  std::vector<std::string> tail(log.end() - static_cast<long>(expected.size()), log.end());
  EXPECT_EQ(tail, expected);
}

class FrameEnds : public EngineExtension {
 public:
  void FrameEnd() override { journal->push_back("frame end"); }
};

class DestroyedLog : public Component {
 public:
  void OnDestroy() override { journal->push_back("OnDestroy"); }
  void LateUpdate() override { journal->push_back("LateUpdate"); }
};

TEST(EngineExtensionTest, FrameEndRunsOncePerFrameAfterItsDestructions) {
  std::vector<std::string> log;
  journal = &log;
  {
    Engine engine;
    engine.Extension<FrameEnds>();
    GameObject& doomed = engine.CreateObject("Doomed");
    doomed.AddComponent<DestroyedLog>();
    engine.Step(0.02f);
    engine.Destroy(doomed);
    engine.Step(0.02f);
  }
  journal = nullptr;
  // The doomed object still gets its LateUpdate in the second frame, then OnDestroy. The whole log
  // is compared, so tearing down the engine must add nothing.
  const std::vector<std::string> expected = {"LateUpdate", "frame end", "LateUpdate", "OnDestroy",
                                             "frame end"};
  EXPECT_EQ(log, expected);
}

struct CountingWatcher : TransformWatcher {
  int moves = 0;
  void OnTransformMoved(Transform&) override { ++moves; }
};

TEST(TransformWatcherTest, HearsOwnAndAncestorMovesOncePerReadOfThePose) {
  Engine engine;
  GameObject& parent = engine.CreateObject("Parent");
  GameObject& child = engine.CreateObject("Child", &parent.GetTransform());
  CountingWatcher watcher;
  Transform& t = child.GetTransform();
  (void)t.Position();
  t.AddWatcher(watcher);

  t.SetLocalPosition(Vector3(1, 0, 0));
  t.SetLocalPosition(Vector3(2, 0, 0));  // not read in between: already told
  EXPECT_EQ(watcher.moves, 1);
  (void)t.Position();
  // The child sits at local x = 2, so doubling the parent's scale moves it to world x = 4 without
  // touching its own values.
  parent.GetTransform().SetLocalScale(Vector3(2));
  EXPECT_EQ(watcher.moves, 2);
  (void)t.Position();
  t.SetParent(nullptr);
  EXPECT_EQ(watcher.moves, 3);
  EXPECT_NEAR(t.Position().x, 4, 1e-5f);  // the world pose stays

  t.RemoveWatcher(watcher);
  t.RemoveWatcher(watcher);  // a second removal is ignored
  // The pose was read just above, so a watcher still attached would be told of this move.
  t.SetLocalPosition(Vector3(0));
  EXPECT_EQ(watcher.moves, 3);
}

// A moving object whose subtree nobody reads marks none of it again; once one descendant is read,
// the next move reaches it and its watcher, and unread siblings still see every move.
TEST(TransformWatcherTest, DescendantsReadBetweenMovesHearOfTheNextOne) {
  Engine engine;
  GameObject& root = engine.CreateObject("Root");
  GameObject& arm = engine.CreateObject("Arm", &root.GetTransform());
  GameObject& hand = engine.CreateObject("Hand", &arm.GetTransform());
  GameObject& other = engine.CreateObject("Other", &root.GetTransform());
  hand.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
  CountingWatcher watcher;
  (void)hand.GetTransform().Position();
  hand.GetTransform().AddWatcher(watcher);

  for (int x = 1; x <= 3; ++x) {
    root.GetTransform().SetPosition(Vector3(static_cast<float>(x), 0, 0));
    (void)root.GetTransform().Position();  // the root alone is read, as a collider on it would
  }
  // Three moves, one report: reading the root does not count as reading the hand, so only the move
  // to x = 1 reached the watcher.
  EXPECT_EQ(watcher.moves, 1);
  // The pose is current, (3, 0, 0) plus the local (0, 1, 0), though the last two moves went
  // unreported. This read lets the next one be reported.
  EXPECT_EQ(hand.GetTransform().Position(), Vector3(3, 1, 0));
  root.GetTransform().SetPosition(Vector3(5, 0, 0));
  EXPECT_EQ(watcher.moves, 2);
  EXPECT_EQ(hand.GetTransform().Position(), Vector3(5, 1, 0));
  EXPECT_EQ(other.GetTransform().Position(), Vector3(5, 0, 0));
  root.GetTransform().SetPosition(Vector3(6, 0, 0));
  EXPECT_EQ(watcher.moves, 3);
  EXPECT_EQ(other.GetTransform().Position(), Vector3(6, 0, 0));
  // The watcher was declared after the engine and so dies first; it is taken off while both still
  // exist.
  hand.GetTransform().RemoveWatcher(watcher);
}

}  // namespace
}  // namespace rs
