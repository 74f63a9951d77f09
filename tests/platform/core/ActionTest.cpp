#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Engine.h"
#include "platform/core/MulticastAction.h"

namespace rs {
namespace {

/// Counts the calls it gets; the object a callback is tied to.
struct Counter : Component {
  int calls = 0;
  int Add(int amount) {
    calls += amount;
    return calls;
  }
};

class ActionTest : public ::testing::Test {
 protected:
  Counter& MakeCounter(const std::string& name) {
    return engine.CreateObject(name).AddComponent<Counter>();
  }

  Engine engine;
};

TEST_F(ActionTest, ABoundSlotCallsItsOwnerUntilTheOwnerIsDestroyed) {
  Counter& owner = MakeCounter("Owner");
  Action<int(int)> action;
  EXPECT_FALSE(action);
  EXPECT_EQ(action(5), 0);  // unset: nothing called, a zero result

  action.Bind(owner, &Counter::Add);
  ASSERT_TRUE(action);
  EXPECT_EQ(action(2), 2);
  EXPECT_EQ(action(3), 5);

  engine.DestroyImmediate(owner.GetGameObject());
  EXPECT_FALSE(action);
  EXPECT_EQ(action(7), 0);  // the owner's memory is gone: never touched (ASan would see it)
}

TEST_F(ActionTest, SettingAgainReplacesCallbackAndOwnerAndResetEmpties) {
  Counter& first = MakeCounter("First");
  Counter& second = MakeCounter("Second");
  std::vector<std::string> calls;
  Action<void()> action;
  action.Set(first, [&] { calls.push_back("first"); });
  action.Set(second, [&] { calls.push_back("second"); });
  engine.DestroyImmediate(first.GetGameObject());  // no longer the owner: the slot stays set
  action();
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  action.Reset();
  EXPECT_FALSE(action);
  action();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ActionTest, AKeyedListenerReplacesOnlyTheListenersOfItsKey) {
  static const ListenerKey kKey{"test"};
  static const ListenerKey kOtherKey{"other"};
  Counter& owner = MakeCounter("Owner");
  std::vector<std::string> calls;
  MulticastAction<> action;
  action.Replace(kKey, [&] { calls.push_back("key 1"); });
  action.Add(owner, [&] { calls.push_back("owned"); });
  action.Add([&] { calls.push_back("plain"); });
  action.Replace(kOtherKey, [&] { calls.push_back("other key"); });
  action.Replace(kKey, [&] { calls.push_back("key 2"); });
  action();
  EXPECT_EQ(calls, (std::vector<std::string>{"owned", "plain", "other key", "key 2"}));

  // Replaced from inside a call: the new listener runs from the next call on.
  calls.clear();
  MulticastAction<> nested;
  nested.Replace(kKey, [&] {
    calls.push_back("outer");
    nested.Replace(kKey, [&] { calls.push_back("inner"); });
  });
  nested();
  nested();
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(nested.ListenerCount(), 1);
}

}  // namespace
}  // namespace rs
