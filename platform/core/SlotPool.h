#pragma once

#include <cstddef>
#include <new>

namespace rs {

/// Fixed-size slots for scene objects, components and their small containers: one free list per
/// slot size (a multiple of kSlotAlign up to kMaxSlotBytes), each grown a chunk of slots at a
/// time and never shrunk, so that once a run has made its working set, making and destroying
/// objects takes nothing from the heap. Larger requests go to the heap. Main thread only, like
/// the scene itself.
///
/// Under AddressSanitizer every request goes to the heap instead (kHeapOnly), so that the
/// sanitizer pass still catches a use after destruction through its quarantine and reports a
/// leaked object, which a pool's reused and always-reachable slots would hide.
class SlotPool {
 public:
  SlotPool() = delete;

#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kHeapOnly = true;
#else
  static constexpr bool kHeapOnly = false;
#endif

  static constexpr std::size_t kSlotAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  static constexpr std::size_t kMaxSlotBytes = 4096;

  /// A slot of at least `bytes`, aligned to kSlotAlign; throws std::bad_alloc when the heap
  /// cannot grow the pool.
  static void* Allocate(std::size_t bytes);
  /// Returns a slot that Allocate gave for the same `bytes`.
  static void Free(void* slot, std::size_t bytes) noexcept;
  /// Slots taken from the heap so far, a chunk at a time (for the allocation benchmarks).
  static std::size_t HeapSlots();
  /// The slot size that serves `bytes`, or 0 when such requests go to the heap.
  static constexpr std::size_t SlotBytes(std::size_t bytes) {
    if (kHeapOnly || bytes > kMaxSlotBytes) return 0;
    return bytes == 0 ? kSlotAlign : (bytes + kSlotAlign - 1) / kSlotAlign * kSlotAlign;
  }
};

/// A standard allocator drawing from SlotPool, for the containers every scene object carries.
template <class T>
struct SlotAllocator {
  using value_type = T;
  static_assert(alignof(T) <= SlotPool::kSlotAlign, "slots are aligned to kSlotAlign only");

  SlotAllocator() = default;
  template <class U>
  SlotAllocator(const SlotAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > kMaxCount) throw std::bad_array_new_length();
    return static_cast<T*>(SlotPool::Allocate(count * sizeof(T)));
  }
  void deallocate(T* pointer, std::size_t count) noexcept {
    SlotPool::Free(pointer, count * sizeof(T));
  }
  template <class U>
  friend bool operator==(const SlotAllocator&, const SlotAllocator<U>&) {
    return true;
  }

 private:
  static constexpr std::size_t kMaxCount = static_cast<std::size_t>(-1) / sizeof(T);
};

}  // namespace rs
