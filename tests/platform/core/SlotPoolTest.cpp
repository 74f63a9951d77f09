#include "platform/core/SlotPool.h"

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "tests/support/Recorder.h"

namespace rs::test {
namespace {

bool Aligned(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer) % SlotPool::kSlotAlign == 0;
}

// Every size, the heap's included, gives distinct aligned slots that can be written whole; the
// largest slots fill several of the pool's 2 MiB blocks.
TEST(SlotPoolTest, SlotsAreDistinctAlignedAndWritable) {
  for (std::size_t bytes :
       {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200},
        SlotPool::kMaxSlotBytes, SlotPool::kMaxSlotBytes + 1, std::size_t{100000}}) {
    SCOPED_TRACE(bytes);
    std::vector<void*> slots;
    for (int i = 0; i < 1500; ++i) {
      void* slot = SlotPool::Allocate(bytes);
      ASSERT_TRUE(Aligned(slot));
      std::fill_n(static_cast<unsigned char*>(slot), bytes, static_cast<unsigned char>(i));
      slots.push_back(slot);
    }
    for (std::size_t i = 0; i < slots.size() && bytes > 0; ++i) {
      ASSERT_EQ(*static_cast<unsigned char*>(slots[i]), static_cast<unsigned char>(i));
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (void* slot : slots) SlotPool::Free(slot, bytes);
  }
}

// A freed slot serves the next request of its size, and the heap is not asked again until the
// pool's free slots are used up.
TEST(SlotPoolTest, FreedSlotsAreReusedWithoutTheHeap) {
  if (SlotPool::kHeapOnly) GTEST_SKIP() << "every request goes to the heap in this build";
  void* first = SlotPool::Allocate(48);
  SlotPool::Free(first, 48);
  EXPECT_EQ(SlotPool::Allocate(40), first);  // the same 48-byte slot size
  const std::size_t heapSlots = SlotPool::HeapSlots();
  std::vector<void*> slots;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2000; ++i) slots.push_back(SlotPool::Allocate(48));
    for (void* slot : slots) SlotPool::Free(slot, 48);
    slots.clear();
    if (round == 0) {
      EXPECT_GT(SlotPool::HeapSlots(), heapSlots);
    }
  }
  const std::size_t warm = SlotPool::HeapSlots();
  for (int i = 0; i < 2000; ++i) slots.push_back(SlotPool::Allocate(48));
  for (void* slot : slots) SlotPool::Free(slot, 48);
  EXPECT_EQ(SlotPool::HeapSlots(), warm);
  SlotPool::Free(first, 48);
}

// A destroyed object's slot goes to the next object of its size; handles to the destroyed one
// read as empty, handles to the new one name it.
TEST(SlotPoolTest, HandlesOfADestroyedObjectStayEmptyWhenItsSlotIsReused) {
  Engine engine;
  GameObject& first = engine.CreateObject("First");
  Recorder& firstRecorder = first.AddComponent<Recorder>();
  const Handle<GameObject> oldObject(first);
  const Handle<Recorder> oldRecorder(firstRecorder);
  const void* firstSlot = &first;
  engine.DestroyImmediate(first);

  GameObject& second = engine.CreateObject("Second");
  Recorder& secondRecorder = second.AddComponent<Recorder>();
  if (!SlotPool::kHeapOnly) {
    EXPECT_EQ(static_cast<const void*>(&second), firstSlot);
  }
  EXPECT_EQ(oldObject.Get(), nullptr);
  EXPECT_EQ(oldRecorder.Get(), nullptr);
  EXPECT_FALSE(oldObject);
  EXPECT_EQ(Handle<GameObject>(second).Get(), &second);
  EXPECT_EQ(Handle<Recorder>(secondRecorder).Get(), &secondRecorder);
}

}  // namespace
}  // namespace rs::test
