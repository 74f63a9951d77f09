#include "platform/core/ObjectTable.h"

namespace rs {

ObjectId ObjectTable::Add(Object* object) {
  auto& slots = slots_;
  auto& free = free_;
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
  auto& slots = slots_;
  if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  Slot& slot = slots[id.index];
  slot.object = nullptr;
  // Generation 0 is reserved for the null id.
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(id.index);
}

}  // namespace rs
