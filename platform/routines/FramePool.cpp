#include "platform/routines/FramePool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace rs {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Frames are carved from chunks in address order, so routines started one after another lie
// side by side in memory and a frame's resumes walk it the way the prefetcher likes.
struct Pools {
  std::array<FreeBlock*, kClasses> heads{};
  std::vector<std::unique_ptr<std::byte[]>> chunks;
  std::size_t heapBlocks = 0;

  FreeBlock* Grow(std::size_t cls) {
    const std::size_t blockBytes = (cls + 1) * kGranule;
    const std::size_t count = kChunkBytes / blockBytes;
    chunks.push_back(std::make_unique<std::byte[]>(count * blockBytes));
    std::byte* base = chunks.back().get();
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
      auto* block = reinterpret_cast<FreeBlock*>(base + i * blockBytes);
      block->next = head;
      head = block;
    }
    heapBlocks += count;
    return head;
  }
};

// Never destroyed: a frame freed while statics are torn down still finds its pool.
Pools& GetPools() {
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls >= kClasses) return ::operator new(size);
  Pools& pools = GetPools();
  FreeBlock* block = pools.heads[cls];
  if (!block) block = pools.Grow(cls);
  pools.heads[cls] = block->next;
  return block;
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
