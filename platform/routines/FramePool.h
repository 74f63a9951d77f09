#pragma once

#include <cstddef>

namespace rs {

/// Recycles routine frames by size class so that starting a routine allocates nothing once the
/// pool has grown to the game's working set. Main thread only.
class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* pointer, std::size_t size);
  /// Blocks taken from the heap so far, whole chunks of them at a time (for the allocation
  /// benchmarks).
  static std::size_t HeapBlocks();
};

}  // namespace rs
