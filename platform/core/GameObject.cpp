/*
 * Builds game objects around a transform that sits first in their component list, and handles
 * their activation, name lookup and teardown. Attaching a component or switching an object on or
 * off updates the object's own state first, then hands over to the engine, which runs the hooks,
 * only if the object is active in the hierarchy. Destroyed objects leave their text buffers in a
 * pool shared by all engines, from which later text assignments draw.
 */
#include "platform/core/GameObject.h"

#include <stdexcept>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace rs {

namespace {

// How many spare name buffers are kept: enough for the objects a frame destroys and copies.
constexpr size_t kMaxSpareBuffers = 256;

std::vector<std::string>& SpareBuffers() {
  // Never deleted, so an object destroyed during program exit can still reach the pool.
  static std::vector<std::string>* spare = new std::vector<std::string>;
  return *spare;
}

}  // namespace

// Sets out to head followed by tail, taking the last spare buffer when out is too small and that
// one is large enough. Neither view may point into out, whose old buffer is freed after the swap.
void GameObject::AssignText(std::string& out, std::string_view head, std::string_view tail) {
  const size_t size = head.size() + tail.size();
  auto& spare = SpareBuffers();
  if (spare.capacity() == 0) spare.reserve(kMaxSpareBuffers);
  if (size > out.capacity() && !spare.empty() && spare.back().capacity() >= size) {
    out.swap(spare.back());
    spare.pop_back();
  }
  out.assign(head).append(tail);
}

void GameObject::KeepBuffer(std::string& text) noexcept {
  auto& spare = SpareBuffers();
  if (text.capacity() <= std::string().capacity()) return;  // held in the string itself
  // Nothing is kept until AssignText has reserved the pool, since reserving here could throw
  // inside a destructor.
  if (spare.capacity() == 0) return;
  if (spare.size() == spare.capacity()) return;  // never grown here: this must not throw
  spare.push_back(std::move(text));
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
  Adopt(engine.WorldSlot());
  auto transform = std::make_unique<Transform>();
  static_cast<Object&>(*transform).Adopt(engine.WorldSlot());
  transform->gameObject_ = this;
  transform->type_ = &TypeOf<Transform>();
  transform_ = transform.get();
  transform->transform_ = transform_;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children first, then components in reverse order of adding.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
  // Given up last, so the name and tag stay readable while children and components are destroyed.
  KeepBuffer(name_);
  KeepBuffer(tag_);
}

GameObject::EngineCall::EngineCall(Engine& engine) : previous_(Engine::running_) {
  Engine::running_ = &engine;
}

GameObject::EngineCall::~EngineCall() { Engine::running_ = previous_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to ask, so being in the scene counts as an active parent. Below an
  // inactive parent only the flag changes.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : inScene_;
  if (!parentActive) return;
  const Engine::Scope scope(*engine_);
  if (active)
    engine_->Activate(*this);
  else
    engine_->Deactivate(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType* type,
                        uint16_t hooks) {
  static_cast<Object&>(*component).Adopt(engine_->WorldSlot());
  component->gameObject_ = this;
  component->transform_ = transform_;
  component->type_ = type;
  component->hooks_ = hooks;
  Component& ref = *component;
  components_.push_back(std::move(component));
  // Comes after every field is set and the list owns the component, because hooks may run from
  // here.
  if (activeInHierarchy_) engine_->OnAttached(ref);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform, const ComponentType* type) {
  static_cast<Object&>(*transform).Adopt(engine_->WorldSlot());
  transform->gameObject_ = this;
  transform->type_ = type;
  transform->localPosition_ = transform_->localPosition_;
  transform->localRotation_ = transform_->localRotation_;
  transform->localScale_ = transform_->localScale_;
  transform->watchers_ = std::exchange(transform_->watchers_, nullptr);
  transform_ = transform.get();
  // Destroys the old transform, so its pose and watchers must have been taken over before this.
  components_[0] = std::move(transform);
  for (auto& c : components_) c->transform_ = transform_;
  transform_->MarkChanged();
}

Transform& GameObject::UseTransform(const ComponentType& type) {
  std::unique_ptr<Component> made = type.make ? type.make() : nullptr;
  auto* transform = dynamic_cast<Transform*>(made.get());
  // Also reached when the type has no make function, as casting null gives null.
  if (!transform) throw std::invalid_argument("component type " + type.name + " is no transform");
  made.release();
  ReplaceTransform(std::unique_ptr<Transform>(transform), &type);
  return *transform_;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

// Empty names and "." are skipped, so "./A//B" finds the same object as "A/B", and an empty path
// gives this object.
GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (name != "." && !name.empty()) current = current->FindChild(name);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

}  // namespace rs
