/*
 * Keeps each transform's local position, rotation and scale as the source and derives its world
 * values from them on demand. Setters end in MarkChanged, which marks the transform and any
 * possibly clean descendants dirty; the next world read climbs to the nearest clean ancestor, or
 * the root, and recomputes on the way back down. World-space setters convert into the parent's
 * space and go through the local ones. Parent and child links live in the GameObjects, so
 * hierarchy calls work on those.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <climits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rs {

// Watchers are told once per change from clean to dirty: three setters in a row with no world read
// between them notify once.
void Transform::MarkChanged() {
  // A dirty transform's subtree is dirty already, so the walk stops there.
  if (worldDirty_) return;
  // Set before the callbacks, so that a world read made in one recomputes from the new local
  // values.
  worldDirty_ = true;
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->OnTransformMoved(*this);
  OnTransformChanged();
  // Children that nothing read since they were last marked are dirty still: a moving object
  // whose subtree nobody reads (an enemy's bones, headless) touches none of it.
  if (!childMayBeClean_) return;
  // Reading child C sets its parent's flag again. If the parent then moves, C is marked dirty; if
  // only the parent is read before it moves again, C is not visited.
  childMayBeClean_ = false;
  for (auto& child : GetGameObject().children_) child->GetTransform().MarkChanged();
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  MarkChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  localRotation_ = rotation;
  MarkChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  MarkChanged();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
  localPosition_ = position;
  localRotation_ = rotation;
  MarkChanged();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  // Applies scale first, then rotation, then translation: with scale 2, no rotation and position
  // (5,0,0), the point (1,0,0) lands at (7,0,0).
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(Matrix4x4(1.0f), localScale_);
  if (const Transform* parent = Parent()) {
    // This call brings the parent up to date, which is why its rotation and scale can be read
    // directly below.
    world_ = parent->LocalToWorldMatrix() * local;
    worldRotation_ = parent->worldRotation_ * localRotation_;
    // Multiplied axis by axis, ignoring rotation: a child turned 90 degrees about z under a parent
    // scaled (2,1,1) reports (2,1,1), though the matrix stretches the child's y axis.
    worldScale_ = parent->worldScale_ * localScale_;
    // Without this the parent's next MarkChanged would stop short and leave this transform with
    // outdated world values.
    parent->childMayBeClean_ = true;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

// Inverted afresh on each call; nothing is cached.
Matrix4x4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const {
  UpdateWorld();
  return Vector3(world_[3]);
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPosition(Vector3 position) {
  if (const Transform* parent = Parent())
    SetLocalPosition(Vector3(parent->WorldToLocalMatrix() * Vector4(position, 1)));
  else
    SetLocalPosition(position);
}

void Transform::SetRotation(Quaternion rotation) {
  // Solves world = parent * local for the local rotation; normalizing keeps rounding errors from
  // building up.
  if (const Transform* parent = Parent())
    SetLocalRotation(glm::normalize(glm::inverse(parent->Rotation()) * rotation));
  else
    SetLocalRotation(rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  if (const Transform* parent = Parent())
    SetPositionAndRotation(position, rotation, parent->WorldToLocalMatrix());
  else
    SetLocalPositionAndRotation(position, rotation);
}

// Lets a caller reuse one inverted matrix for several children of the same parent. There must be a
// parent, since it is dereferenced unchecked, and the matrix must be that parent's current one.
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation,
                                       const Matrix4x4& parentWorldToLocal) {
  SetLocalPositionAndRotation(Vector3(parentWorldToLocal * Vector4(position, 1)),
                              glm::normalize(glm::inverse(Parent()->Rotation()) * rotation));
}

Vector3 Transform::TransformPoint(Vector3 point) const {
  return Vector3(LocalToWorldMatrix() * Vector4(point, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  return Vector3(WorldToLocalMatrix() * Vector4(point, 1));
}

// Undoes rotation only; position and scale play no part, unlike in InverseTransformPoint.
Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return glm::inverse(Rotation()) * direction;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  if (relativeTo == Space::Self) translation = Rotation() * translation;
  SetPosition(Position() + translation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  const Quaternion delta = Euler(eulerDegrees);
  // The side matters: multiplying on the right turns about the object's own axes, on the left
  // about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(glm::normalize(localRotation_ * delta));
  else
    SetRotation(glm::normalize(delta * Rotation()));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  const Vector3 forward = target - Position();
  // A target at this very position gives no direction, so the rotation is left as it is.
  if (glm::dot(forward, forward) == 0) return;
  SetRotation(LookRotation(forward, worldUp));
}

Transform* Transform::Parent() const {
  GameObject* parent = GetGameObject().parent_;
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GetEngine().Reparent(GetGameObject(), parent ? &parent->GetGameObject() : nullptr,
                       worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject().children_.size()); }

Transform& Transform::GetChild(int index) const {
  auto& children = GetGameObject().children_;
  if (index < 0 || index >= static_cast<int>(children.size()))
    throw std::out_of_range("Transform child index out of range");
  return children[index]->GetTransform();
}

Transform* Transform::Find(std::string_view name) const {
  GameObject* found = GetGameObject().FindPath(name);
  return found ? &found->GetTransform() : nullptr;
}

Transform& Transform::Root() const {
  const GameObject* o = &GetGameObject();
  while (o->parent_) o = o->parent_;
  return o->GetTransform();
}

// Counts a transform as a child of itself, since the walk starts at its own object.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const GameObject* o = &GetGameObject(); o; o = o->parent_)
    if (o == &ancestor.GetGameObject()) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const GameObject& self = GetGameObject();
  auto& siblings = self.parent_ ? self.parent_->children_ : GetEngine().roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& self = GetGameObject();
  // GetSiblingIndex gives 0 for an object it cannot find, so going on with one absent from
  // `roots_` would move whichever root is first.
  if (!self.parent_ && !self.inScene_) return;
  auto& siblings = self.parent_ ? self.parent_->children_ : GetEngine().roots_;
  const int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == index) return;
  auto moved = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  // The index counts places after the removal: moving A to 2 in A B C D leaves B C D, then B C A
  // D.
  siblings.insert(siblings.begin() + index, std::move(moved));
}

// SetSiblingIndex clamps this to the last valid index.
void Transform::SetAsLastSibling() { SetSiblingIndex(INT_MAX); }

void Transform::AddWatcher(TransformWatcher& watcher) {
  // Adding a watcher twice would otherwise link it to itself and make the list endless. A watcher
  // has a single link, so it can be in only one transform's list at a time.
  RemoveWatcher(watcher);
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
  // `link` is the pointer that leads to the current watcher, so unlinking the head needs no
  // special case; a watcher not in the list is ignored.
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_)
    if (*link == &watcher) {
      *link = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      return;
    }
}

}  // namespace rs
