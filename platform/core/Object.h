#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/ObjectTable.h"
#include "platform/core/SlotPool.h"

namespace rs {

/// Base of everything a handle can name: game objects and components. An object gets its id
/// from the engine that adopts it (its game object's engine); until then its id is null and
/// handles to it read as empty.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { ObjectTable::Remove(id_); }

  /// The id handles use; it names nothing once this object is destroyed.
  ObjectId Id() const { return id_; }

  // Objects live in SlotPool slots of their class's size: once a run has made its working set,
  // copying and destroying objects takes nothing from the heap. The virtual destructor hands
  // the delete the size of the object's own class.
  static void* operator new(std::size_t bytes) { return SlotPool::Allocate(bytes); }
  static void operator delete(void* pointer, std::size_t bytes) noexcept {
    SlotPool::Free(pointer, bytes);
  }
  // Classes aligned beyond a slot's alignment come from the heap.
  static void* operator new(std::size_t bytes, std::align_val_t align) {
    return ::operator new(bytes, align);
  }
  // The global delete without the size: clang declares sized deallocation only when asked to.
  static void operator delete(void* pointer, std::align_val_t align) noexcept {
    ::operator delete(pointer, align);
  }

 private:
  friend class GameObject;

  /// Registers the object in `world` unless it is registered there already.
  void Adopt(uint32_t world) {
    if (!id_.IsNull() && id_.World() == world && ObjectTable::Find(id_) == this) return;
    ObjectTable::Remove(id_);
    id_ = ObjectTable::Add(world, this);
  }

  ObjectId id_;
};

/// A weak reference to an object that reads as empty once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  Handle(T& target) : id_(static_cast<const Object&>(target).Id()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

  /// The target, or null when it was never set or has been destroyed.
  T* Get() const { return static_cast<T*>(ObjectTable::Find(id_)); }
  /// The target; it must be there (an empty handle is a broken contract, checked by RS_ASSERT).
  T* operator->() const { return Target(); }
  T& operator*() const { return *Target(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// The id this handle holds, even after its target is gone.
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* Target() const {
    T* target = Get();
    RS_ASSERT(target, "dereferenced an empty handle: its target was never set or is destroyed");
    return target;
  }

  ObjectId id_;
};

}  // namespace rs
