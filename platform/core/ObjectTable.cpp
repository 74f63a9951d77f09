#include "platform/core/ObjectTable.h"

namespace rs {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots;
  return slots;
}

std::vector<uint32_t>& ObjectTable::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

ObjectId ObjectTable::Add(Object* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (free.empty()) {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  } else {
    index = free.back();
    free.pop_back();
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  auto& slots = Slots();
  if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  Slot& slot = slots[id.index];
  slot.object = nullptr;
  // Generation 0 is reserved for the null id.
  if (++slot.generation == 0) slot.generation = 1;
  FreeSlots().push_back(id.index);
}

}  // namespace rs
