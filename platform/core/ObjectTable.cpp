/*
 * Hands out and retires object ids over one entry vector and one free list per world. An entry's
 * generation advances as its object leaves, so ids handed out earlier stop matching before Add
 * reuses the entry.
 */
#include "platform/core/ObjectTable.h"

#include <stdexcept>

namespace rs {

namespace {

// Generation 0 is reserved for the null id.
uint32_t NextGeneration(uint32_t generation) {
  return generation == UINT32_MAX ? 1 : generation + 1;
}

}  // namespace

ObjectId ObjectTable::Add(uint32_t world, Object* object) {
  World& w = worlds_.at(world);
  uint32_t entry;
  if (w.free.empty()) {
    // Entry numbers have 29 bits; a larger one would spill into the world bits.
    if (w.entries.size() > ObjectId::kEntryMask)
      throw std::length_error("ObjectTable: too many live objects in one engine");
    entry = static_cast<uint32_t>(w.entries.size());
    w.entries.push_back({});
  } else {
    entry = w.free.back();
    w.free.pop_back();
  }
  w.entries[entry].object = object;
  // World 2, entry 5 gives index 0x40000005.
  return {(world << ObjectId::kEntryBits) | entry, w.entries[entry].generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.IsNull()) return;
  World& w = worlds_[id.World()];
  const uint32_t entry = id.Entry();
  // A stale id must stop here, as its entry may already hold a newer object.
  if (entry >= w.entries.size() || w.entries[entry].generation != id.generation) return;
  Entry& e = w.entries[entry];
  e.object = nullptr;
  e.generation = NextGeneration(e.generation);
  w.free.push_back(entry);
}

void ObjectTable::ForgetWorld(uint32_t world) {
  World& w = worlds_.at(world);
  for (uint32_t entry = 0; entry < w.entries.size(); ++entry) {
    Entry& e = w.entries[entry];
    if (!e.object) continue;
    e.object = nullptr;
    e.generation = NextGeneration(e.generation);
    w.free.push_back(entry);
  }
}

size_t ObjectTable::LiveCount(uint32_t world) {
  const World& w = worlds_.at(world);
  // Each entry is either live or on the free list once.
  return w.entries.size() - w.free.size();
}

}  // namespace rs
