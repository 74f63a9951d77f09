#pragma once

/// RS_ASSERT(condition, "reason"): a contract of the engine that must hold. When it does not, the
/// reason, the condition and the place are written to standard error and the program aborts.
/// Checked in builds without NDEBUG (Debug) and wherever RS_ENABLE_ASSERTS is defined (the CMake
/// option RS_ASSERTS); elsewhere the condition is not evaluated and costs nothing.

namespace rs::detail {

[[noreturn]] void AssertFailed(const char* condition, const char* reason, const char* file,
                               int line);

}  // namespace rs::detail

#if defined(RS_ENABLE_ASSERTS) || !defined(NDEBUG)
#define RS_ASSERTS_ENABLED 1
#define RS_ASSERT(condition, reason) \
  (static_cast<bool>(condition)      \
       ? static_cast<void>(0)        \
       : ::rs::detail::AssertFailed(#condition, reason, __FILE__, __LINE__))
#else
#define RS_ASSERTS_ENABLED 0
// Unevaluated, so a value only an assertion reads still counts as used.
#define RS_ASSERT(condition, reason) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
