#pragma once

#include <functional>
#include <utility>

#include "platform/core/Object.h"

namespace rs {

template <class Signature>
class Action;

/// A single callback slot that one object installs on another, tied to the installing object:
/// it reads as unset once that owner is destroyed, so the holder can outlive the owner without
/// ever calling into it. Setting it again replaces the previous callback and owner.
template <class R, class... Args>
class Action<R(Args...)> {
 public:
  using Callback = std::function<R(Args...)>;

  /// Calls `method` on `owner` while the owner exists; the slot keeps a handle, not a pointer.
  template <class T>
  void Bind(T& owner, R (T::*method)(Args...)) {
    owner_ = Handle<const Object>(static_cast<const Object&>(owner));
    callback_ = [target = Handle<T>(owner), method](Args... args) -> R {
      return (target.Get()->*method)(std::forward<Args>(args)...);
    };
  }
  /// Calls `callback` while `owner` exists; whatever the callback captures must live as long.
  void Set(const Object& owner, Callback callback) {
    owner_ = Handle<const Object>(owner);
    callback_ = std::move(callback);
  }
  /// Empties the slot.
  void Reset() {
    owner_.Reset();
    callback_ = nullptr;
  }

  /// True when a callback is set and its owner still exists.
  bool IsSet() const { return callback_ && owner_; }
  explicit operator bool() const { return IsSet(); }

  /// Calls the callback when set; an unset slot (or one whose owner is gone) does nothing and
  /// returns a value-initialised result (false for a test, 0 for a count).
  R Invoke(Args... args) const {
    if (!IsSet()) return R();
    return callback_(std::forward<Args>(args)...);
  }
  R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

 private:
  Handle<const Object> owner_;
  Callback callback_;
};

}  // namespace rs
