#include "platform/routines/FramePool.h"

#include <array>
#include <new>

namespace rs {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::array<FreeBlock*, kClasses> heads{};
  std::size_t heapBlocks = 0;
};

Pools& GetPools() {
  static Pools pools;
  return pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls >= kClasses) return ::operator new(size);
  Pools& pools = GetPools();
  if (FreeBlock* block = pools.heads[cls]) {
    pools.heads[cls] = block->next;
    return block;
  }
  ++pools.heapBlocks;
  return ::operator new((cls + 1) * kGranule);
}

void FramePool::Free(void* pointer, std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls >= kClasses) {
    ::operator delete(pointer);
    return;
  }
  Pools& pools = GetPools();
  auto* block = static_cast<FreeBlock*>(pointer);
  block->next = pools.heads[cls];
  pools.heads[cls] = block;
}

std::size_t FramePool::HeapBlocks() { return GetPools().heapBlocks; }

}  // namespace rs
