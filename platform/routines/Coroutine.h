#pragma once

// The coroutine library's names for the routines. Older standard libraries (libc++ 13, the one
// emscripten ships) have it only as the Coroutines TS, under std::experimental, which the
// compiler also accepts for co_await and co_yield.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rs::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace rs::co
#else
#include <experimental/coroutine>
namespace rs::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace rs::co
#endif
