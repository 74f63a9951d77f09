#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/routines/Coroutine.h"
#include "platform/routines/FramePool.h"
#include "platform/routines/Waits.h"

namespace rs {

/// What a routine waits for after a step; Ended once it has returned or thrown.
enum class WaitKind : uint8_t {
  NextFrame,
  ScaledSeconds,
  RealSeconds,
  EndOfFrame,
  FixedStep,
  Ended
};

/// A timed routine: a coroutine that yields `nullptr` (resume next frame) or one of the waits.
/// It runs once; start it on a host component, which owns it from then on. Write routines as
/// member functions or free functions taking their arguments by value.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::NextFrame;
    float seconds = 0;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    // Ending sets the wait too, so the scheduler's common case needs a single test.
    void return_void() { wait = WaitKind::Ended; }
    void unhandled_exception() {
      error = std::current_exception();
      wait = WaitKind::Ended;
    }

    co::suspend_always yield_value(std::nullptr_t) { return Wait(WaitKind::NextFrame, 0); }
    co::suspend_always yield_value(const WaitForSeconds& w) {
      return Wait(WaitKind::ScaledSeconds, w.Seconds());
    }
    co::suspend_always yield_value(const WaitForSecondsRealtime& w) {
      return Wait(WaitKind::RealSeconds, w.Seconds());
    }
    co::suspend_always yield_value(const WaitForEndOfFrame&) {
      return Wait(WaitKind::EndOfFrame, 0);
    }
    co::suspend_always yield_value(const WaitForFixedUpdate&) {
      return Wait(WaitKind::FixedStep, 0);
    }

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* pointer, std::size_t size) { FramePool::Free(pointer, size); }

   private:
    co::suspend_always Wait(WaitKind kind, float s) {
      wait = kind;
      seconds = s;
      return {};
    }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(std::nullptr_t) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Release(); }

  /// False for an empty routine (a null routine variable).
  explicit operator bool() const { return static_cast<bool>(handle_); }
  /// Routines cannot be rewound: always throws std::logic_error("not supported").
  [[noreturn]] void Reset();
  /// Hands the coroutine to the scheduler; this object is empty afterwards.
  Handle Take() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace rs
