#pragma once

#include <cstdint>
#include <vector>

namespace rs {

class Object;

/// Identifies an engine object; the generation makes an id of a destroyed object read as absent.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  /// True for an id that was never assigned.
  bool IsNull() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

/// Process-wide table of live objects: lookups by id are a bounds check and a generation compare.
class ObjectTable {
 public:
  /// Registers a new object and returns its id; reuses freed slots, so it allocates only when
  /// growing.
  static ObjectId Add(Object* object);
  /// Forgets the object; every id that named it reads as absent from now on.
  static void Remove(ObjectId id);
  /// The live object the id names, or null once it has been destroyed.
  static Object* Find(ObjectId id) {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> free_;
};

}  // namespace rs
