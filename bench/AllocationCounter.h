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
}  // namespace rs::bench

void* operator new(std::size_t size) {
  if (rs::bench::counting) {
    ++rs::bench::allocations;
    rs::bench::allocatedBytes += size;
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
