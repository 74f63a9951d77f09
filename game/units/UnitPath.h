#pragma once

#include <vector>

#include "game/units/UnitPathPoint.h"
#include "platform/core/Component.h"

namespace rs {

/// A path: the points on its object and below it, collected once on creation in hierarchy
/// order (parent before children, siblings in order), active objects only.
class UnitPath : public Component {
 public:
  void Awake() override;
  /// The points in visiting order; points added or activated later are not seen.
  const std::vector<Handle<UnitPathPoint>>& Points() const { return points; }

 private:
  std::vector<Handle<UnitPathPoint>> points;
};

}  // namespace rs
