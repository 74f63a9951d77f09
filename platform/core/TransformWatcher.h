#pragma once

namespace rs {

class Transform;

/// Implemented by services that cache world poses (the physics world's colliders and bodies) to
/// hear when a transform they follow may have moved, without polling every transform.
class TransformWatcher {
 public:
  /// Called when the watched transform or an ancestor changed, at most once between two reads
  /// of its world pose; the watcher re-reads the pose when it needs it.
  virtual void OnTransformMoved(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;  // intrusive list of one transform's watchers
};

}  // namespace rs
