#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rs {
namespace {

class TransformTest : public testing::Test {
 protected:
  void SetUp() override {
    sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
  }
  void TearDown() override { Log::RemoveSink(sink_); }

  Engine engine;
  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

// Parenting that would make a loop, or move a tree its creator owns, is refused with one error
// naming the object and the fix; the hierarchy and the poses stay as they were.
TEST_F(TransformTest, SetParentRefusesLoopsAndDetachedTreesLeavingTheSceneAsItWas) {
  GameObject& a = engine.CreateObject("A");
  a.GetTransform().SetPosition(Vector3(1, 2, 3));
  GameObject& b = engine.CreateObject("B", &a.GetTransform());
  GameObject& c = engine.CreateObject("C", &b.GetTransform());
  auto detached = engine.CreateDetached("Loose");
  struct Case {
    GameObject* object;
    GameObject* parent;
    std::string error;
  };
  const Case cases[] = {
      {&a, &a,
       "Can't set the parent of \"A\" to itself; pass another transform, or null for a root "
       "(nothing was moved)"},
      {&a, &b,
       "Can't set the parent of \"A\" to its own descendant \"A/B\", which would make a loop; "
       "move \"A/B\" out from below it first (nothing was moved)"},
      {&a, &c,
       "Can't set the parent of \"A\" to its own descendant \"A/B/C\", which would make a loop; "
       "move \"A/B/C\" out from below it first (nothing was moved)"},
      {detached.get(), &c,
       "Can't set the parent of \"Loose\": it is a detached tree, owned by its creator; add it "
       "with Engine::AddToScene (nothing was moved)"},
  };
  for (const Case& k : cases) {
    errors.clear();
    k.object->GetTransform().SetParent(&k.parent->GetTransform());
    EXPECT_EQ(errors, std::vector<std::string>{k.error});
    EXPECT_EQ(a.Parent(), nullptr);
    ASSERT_EQ(engine.Roots().size(), 1u);
    EXPECT_EQ(engine.Roots()[0].get(), &a);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(c.Parent(), &b);
    EXPECT_EQ(detached->Parent(), nullptr);
    EXPECT_EQ(c.GetTransform().Position(), Vector3(1, 2, 3));
  }
  // Moving an object to where it already is, or out of a loop's way, is no misuse.
  errors.clear();
  c.GetTransform().SetParent(&b.GetTransform());
  c.GetTransform().SetParent(nullptr);
  a.GetTransform().SetParent(&c.GetTransform());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(a.Parent(), &c);
}

// The world scale is kept with the world pose: it follows a change of any ancestor's scale and a
// move to another parent, including for a descendant read before the change.
TEST_F(TransformTest, LossyScaleFollowsAncestorsAndNewParents) {
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B");
  GameObject& child = engine.CreateObject("Child", &a.GetTransform());
  GameObject& grandchild = engine.CreateObject("Grandchild", &child.GetTransform());
  a.GetTransform().SetLocalScale(Vector3(2));
  b.GetTransform().SetLocalScale(Vector3(0.5f));
  child.GetTransform().SetLocalScale(Vector3(3, 1, 1));
  EXPECT_EQ(grandchild.GetTransform().LossyScale(), Vector3(6, 2, 2));

  a.GetTransform().SetLocalScale(Vector3(4));
  EXPECT_EQ(grandchild.GetTransform().LossyScale(), Vector3(12, 4, 4));
  EXPECT_EQ(child.GetTransform().LossyScale(), Vector3(12, 4, 4));

  child.GetTransform().SetParent(&b.GetTransform(), false);
  EXPECT_EQ(grandchild.GetTransform().LossyScale(), Vector3(1.5f, 0.5f, 0.5f));
  child.GetTransform().SetParent(nullptr, false);
  EXPECT_EQ(grandchild.GetTransform().LossyScale(), Vector3(3, 1, 1));
}

}  // namespace
}  // namespace rs
