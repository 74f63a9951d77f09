#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Counts heap allocations while `counting` is set; include in exactly one benchmark file.
namespace rs::bench {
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
}  // namespace rs::bench

void* operator new(std::size_t size) {
  if (rs::bench::countingThisThread) ++rs::bench::thisThreadAllocations;
  if (rs::bench::counting) {
    ++rs::bench::allocations;
    rs::bench::allocatedBytes += size;
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
