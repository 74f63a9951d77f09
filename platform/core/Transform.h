#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/TransformWatcher.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace rs {

enum class Space { World, Self };

/// Position, rotation and scale of an object, local to its parent and in the world. World values
/// (matrix, rotation, lossy scale) are cached and recomputed only after this transform or an
/// ancestor changed.
class Transform : public Component {
 public:
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 LocalEulerAngles() const { return rs::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);
  /// Sets position and rotation together, marking the subtree changed once.
  void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  /// The same for a transform with a parent, given the parent's world-to-local matrix (a caller
  /// that keeps it while the parent stays put saves the inverse).
  void SetPositionAndRotation(Vector3 position, Quaternion rotation,
                              const Matrix4x4& parentWorldToLocal);
  Vector3 EulerAngles() const { return rs::EulerAngles(Rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
  /// The world scale, exact for uniform or axis-aligned scales.
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
  Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
  Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  /// A local point in world space (scale, rotation and position applied).
  Vector3 TransformPoint(Vector3 point) const;
  /// A world point in this transform's local space.
  Vector3 InverseTransformPoint(Vector3 point) const;
  /// A local direction in world space (rotation only).
  Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
  Vector3 InverseTransformDirection(Vector3 direction) const;

  /// Moves along the world axes or, for Space::Self, along this transform's own axes.
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  /// Rotates by Euler degrees about the own axes or the world axes.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  /// Turns so that forward points at `target` and up is as close to `worldUp` as possible.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3(0, 1, 0));
  void LookAt(const Transform& target, Vector3 worldUp = Vector3(0, 1, 0)) {
    LookAt(target.Position(), worldUp);
  }

  /// The parent transform, or null for a root.
  Transform* Parent() const;
  /// Moves this object below `parent` (null: to the root), keeping the world pose if asked.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  /// The direct child with that name, or a path of names ("A/B"); null when absent.
  Transform* Find(std::string_view name) const;
  Transform& Root() const;
  /// True when this is `ancestor` or lies below it.
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  /// Makes `watcher` hear of moves of this transform or an ancestor until it is removed; the
  /// watcher must be removed before it is destroyed.
  void AddWatcher(TransformWatcher& watcher);
  /// Stops `watcher` hearing of moves; a watcher that was never added is ignored.
  void RemoveWatcher(TransformWatcher& watcher);

 protected:
  /// Called after this transform's world pose or an ancestor's changed (rect layout hooks in).
  virtual void OnTransformChanged() {}
  void MarkChanged();

 private:
  friend class GameObject;
  friend class Engine;
  void UpdateWorld() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};  // the parent's world scale times the local scale
  mutable bool worldDirty_ = true;
  // False only while every child is known to be dirty, so that marking this transform changed
  // need not visit them; set again when a child's world pose is read. Starts true: a transform
  // put in place of another (UseTransform) takes over children whose state it does not know.
  mutable bool childMayBeClean_ = true;
  TransformWatcher* watchers_ = nullptr;
};

}  // namespace rs
