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
  /// Calls `method` on `owner` while the owner exists; the slot keeps a handle, not a pointer,
  /// and allocates nothing.
  template <class T>
  void Bind(T& owner, R (T::*method)(Args...)) {
    owner_ = Handle<const Object>(static_cast<const Object&>(owner));
    // Only the method is captured (it fits the function's own storage); the owner is looked
    // up through the handle at each call. It was handed in as non-const.
    call_ = [method](const Object& target, Args... args) -> R {
      return (static_cast<T&>(const_cast<Object&>(target)).*method)(std::forward<Args>(args)...);
    };
  }
  /// Calls `callback` while `owner` exists; whatever the callback captures must live as long.
  template <class F>
  void Set(const Object& owner, F callback) {
    owner_ = Handle<const Object>(owner);
    call_ = [callback = std::move(callback)](const Object&, Args... args) -> R {
      return callback(std::forward<Args>(args)...);
    };
  }
  /// Empties the slot.
  void Reset() {
    owner_.Reset();
    call_ = nullptr;
  }

  /// True when a callback is set and its owner still exists.
  bool IsSet() const { return call_ && owner_; }
  explicit operator bool() const { return IsSet(); }

  /// Calls the callback when set; an unset slot (or one whose owner is gone) does nothing and
  /// returns a value-initialised result (false for a test, 0 for a count).
  R Invoke(Args... args) const {
    const Object* owner = owner_.Get();
    if (!owner || !call_) return R();
    return call_(*owner, std::forward<Args>(args)...);
  }
  R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

 private:
  Handle<const Object> owner_;
  std::function<R(const Object&, Args...)> call_;
};

}  // namespace rs
