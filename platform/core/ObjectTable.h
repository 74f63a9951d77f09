#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rs {

class Object;

/// How many engines can be alive at once; each owns one world slot of the object table.
inline constexpr uint32_t kMaxEngines = 8;

/// Identifies an engine object; the generation makes an id of a destroyed object read as absent.
/// The top bits of the index name the world (the engine's slot), the rest the object's entry in
/// that world's table.
struct ObjectId {
  static constexpr uint32_t kWorldBits = 3;
  static constexpr uint32_t kEntryBits = 32 - kWorldBits;
  static constexpr uint32_t kEntryMask = (1u << kEntryBits) - 1;

  uint32_t index = 0;
  uint32_t generation = 0;

  /// True for an id that was never assigned.
  bool IsNull() const { return generation == 0; }
  /// The world slot of the engine the object belongs to.
  uint32_t World() const { return index >> kEntryBits; }
  /// The object's entry in its world's table.
  uint32_t Entry() const { return index & kEntryMask; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

static_assert(kMaxEngines <= (1u << ObjectId::kWorldBits), "every world slot needs an id");

/// The live objects of every engine: one table per world slot, each used by the one engine that
/// holds the slot. Lookups by id are a bounds check and a generation compare. A world's entries
/// keep their generations when its engine goes, so an id of a gone engine never names an object
/// of a later engine in the same slot.
class ObjectTable {
 public:
  ObjectTable() = delete;

  /// Registers a new object in `world` and returns its id; reuses freed entries, so it
  /// allocates only when growing.
  static ObjectId Add(uint32_t world, Object* object);
  /// Forgets the object; every id that named it reads as absent from now on. A null id or one
  /// that names nothing is ignored.
  static void Remove(ObjectId id);
  /// The live object the id names, or null once it has been destroyed (or its engine has).
  static Object* Find(ObjectId id) {
    const World& world = worlds_[id.World()];
    const uint32_t entry = id.Entry();
    if (entry >= world.entries.size()) return nullptr;
    const Entry& e = world.entries[entry];
    return e.generation == id.generation ? e.object : nullptr;
  }
  /// Forgets every object still registered in `world` (objects that outlived their engine):
  /// their ids read as absent, and their entries are free for the world's next engine.
  static void ForgetWorld(uint32_t world);
  /// Number of live objects in `world`.
  static std::size_t LiveCount(uint32_t world);

 private:
  struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  struct World {
    std::vector<Entry> entries;
    std::vector<uint32_t> free;
  };
  static inline std::array<World, kMaxEngines> worlds_;
};

}  // namespace rs
