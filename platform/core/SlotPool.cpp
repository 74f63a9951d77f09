#include "platform/core/SlotPool.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rs {
namespace {

constexpr std::size_t kClasses = SlotPool::kMaxSlotBytes / SlotPool::kSlotAlign;
constexpr std::size_t kChunkBytes = 32 * 1024;
// Chunks are cut from blocks of this size, aligned to it, which the kernel may back with huge
// pages: a large scene's objects, spread over every size class, then take a few TLB entries
// instead of one per 4 KiB page.
constexpr std::size_t kBlockBytes = 2 * 1024 * 1024;

struct FreeBlock {
  void operator()(std::byte* block) const { std::free(block); }
};

// The free slots of one size, listed outside the slots themselves: a stray write into a freed
// object cannot break the list.
struct SizeClass {
  std::vector<void*> free;
  std::size_t slots = 0;
};

struct Pools {
  std::array<SizeClass, kClasses> classes;
  std::vector<std::unique_ptr<std::byte, FreeBlock>> blocks;
  std::size_t blockUsed = kBlockBytes;  // of the last block
  std::size_t heapSlots = 0;

  std::byte* NewChunk() {
    if (blockUsed + kChunkBytes > kBlockBytes) {
      blocks.reserve(blocks.size() + 1);
      auto* block = static_cast<std::byte*>(std::aligned_alloc(kBlockBytes, kBlockBytes));
      if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
      ::madvise(block, kBlockBytes, MADV_HUGEPAGE);  // a hint: refused, the block still serves
#endif
      blocks.emplace_back(block);
      blockUsed = 0;
    }
    std::byte* chunk = blocks.back().get() + blockUsed;
    blockUsed += kChunkBytes;
    return chunk;
  }

  // Adds a chunk of slots to `sizeClass`; its free list gets room for every slot of the class,
  // so that a Free never has to grow it.
  void Grow(SizeClass& sizeClass, std::size_t slotBytes) {
    const std::size_t count = kChunkBytes / slotBytes;
    sizeClass.free.reserve(sizeClass.slots + count);
    std::byte* base = NewChunk();
    // Handed out in address order: objects made one after another lie side by side.
    for (std::size_t i = count; i-- > 0;) sizeClass.free.push_back(base + i * slotBytes);
    sizeClass.slots += count;
    heapSlots += count;
  }
};

// Never destroyed: an object freed while statics are torn down still finds its pool.
Pools& GetPools() {
  static Pools* pools = new Pools;
  return *pools;
}

}  // namespace

void* SlotPool::Allocate(std::size_t bytes) {
  const std::size_t slotBytes = SlotBytes(bytes);
  if (slotBytes == 0) return ::operator new(bytes);
  Pools& pools = GetPools();
  SizeClass& sizeClass = pools.classes[slotBytes / kSlotAlign - 1];
  if (sizeClass.free.empty()) pools.Grow(sizeClass, slotBytes);
  void* slot = sizeClass.free.back();
  sizeClass.free.pop_back();
  return slot;
}

void SlotPool::Free(void* slot, std::size_t bytes) noexcept {
  if (!slot) return;
  const std::size_t slotBytes = SlotBytes(bytes);
  if (slotBytes == 0) {
    ::operator delete(slot);
    return;
  }
  SizeClass& sizeClass = GetPools().classes[slotBytes / kSlotAlign - 1];
  sizeClass.free.push_back(slot);  // within the capacity Grow reserved
}

std::size_t SlotPool::HeapSlots() { return GetPools().heapSlots; }

}  // namespace rs
