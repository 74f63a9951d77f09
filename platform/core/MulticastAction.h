#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "platform/core/Object.h"

namespace rs {

/// Names the listeners that a kind of caller adds to an action, so that a later caller of that
/// kind can replace what an earlier one left even when the earlier one is gone. Compared by
/// address: declare one per kind, with static storage.
struct ListenerKey {
  const char* name;
};

/// An ordered list of callbacks; invoking calls each listener in the order it was added.
/// A listener added with an owner is skipped once that owner has been destroyed.
template <class... Args>
class MulticastAction {
 public:
  using Callback = std::function<void(Args...)>;

  /// Adds a listener that lives as long as the action.
  void Add(Callback callback) { listeners_.push_back({ObjectId{}, false, std::move(callback)}); }
  /// Adds a listener that is called only while `owner` exists.
  void Add(const Object& owner, Callback callback) {
    listeners_.push_back({owner.Id(), true, std::move(callback)});
  }
  /// Removes every listener added under `key`, then adds `callback` under it (after the others);
  /// it lives as long as the action. Listeners added otherwise are kept.
  void Replace(const ListenerKey& key, Callback callback) {
    for (auto& l : listeners_)
      if (l.key == &key) l.removed = true;
    listeners_.push_back({ObjectId{}, false, std::move(callback), false, &key});
    Compact();
  }
  MulticastAction& operator+=(Callback callback) {
    Add(std::move(callback));
    return *this;
  }
  /// Removes every listener added with `owner`.
  void Remove(const Object& owner) {
    for (auto& l : listeners_)
      if (l.owned && l.owner == owner.Id()) l.removed = true;
    Compact();
  }
  /// Removes every listener.
  void Clear() {
    for (auto& l : listeners_) l.removed = true;
    Compact();
  }
  /// True when at least one listener would be called.
  bool HasListeners() const {
    for (auto& l : listeners_)
      if (l.IsLive()) return true;
    return false;
  }
  explicit operator bool() const { return HasListeners(); }
  /// Listeners in the call list, live or not yet compacted away.
  int ListenerCount() const {
    int count = 0;
    for (auto& l : listeners_) count += l.removed ? 0 : 1;
    return count;
  }

  /// Calls the live listeners present when the call began, in the order they were added.
  void Invoke(Args... args) {
    ++invoking_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!listeners_[i].IsLive()) continue;
      // Listeners removed or added meanwhile stay in place until the outermost call ends.
      listeners_[i].callback(args...);
    }
    --invoking_;
    Compact();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  struct Listener {
    ObjectId owner;
    bool owned;
    Callback callback;
    bool removed = false;
    const ListenerKey* key = nullptr;
    bool IsLive() const { return !removed && (!owned || ObjectTable::Find(owner) != nullptr); }
  };
  void Compact() {
    if (invoking_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
  }

  std::deque<Listener> listeners_;  // stable while a listener adds others
  int invoking_ = 0;
};

}  // namespace rs
