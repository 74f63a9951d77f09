#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Counts heap allocations while `counting` is set; include in exactly one file of a benchmark or
// test program.
namespace rs::test {
inline std::atomic<bool> counting{false};
inline std::atomic<std::size_t> allocations{0};
inline std::atomic<std::size_t> allocatedBytes{0};

/// Allocations made while running `f`.
template <class F>
std::size_t CountAllocations(F&& f) {
  allocations = 0;
  allocatedBytes = 0;
  counting = true;
  f();
  counting = false;
  return allocations;
}

inline thread_local bool countingThisThread = false;
inline thread_local std::size_t thisThreadAllocations = 0;

/// Allocations made while running `f` by the calling thread alone: what other threads (a video
/// decoder, a driver's workers) allocate meanwhile is not `f`'s.
template <class F>
std::size_t CountThreadAllocations(F&& f) {
  thisThreadAllocations = 0;
  countingThisThread = true;
  f();
  countingThisThread = false;
  return thisThreadAllocations;
}
}  // namespace rs::test

void* operator new(std::size_t size) {
  if (rs::test::countingThisThread) ++rs::test::thisThreadAllocations;
  if (rs::test::counting) {
    ++rs::test::allocations;
    rs::test::allocatedBytes += size;
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Mesa's shader compiler allocates with this one and frees with the plain delete: both must be
// these, or a sanitizer's allocator sees a new freed by free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (rs::test::countingThisThread) ++rs::test::thisThreadAllocations;
  if (rs::test::counting) {
    ++rs::test::allocations;
    rs::test::allocatedBytes += size;
  }
  return std::malloc(size ? size : 1);
}
// Out of line, so the compiler does not pair an inlined free with the new expressions above.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
