#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace rs {

/// Puts its object back at its start position whenever it strays `distanceToReset` or further.
class ResetPosition : public Component {
 public:
  /// Takes the start position.
  void Start() override;
  /// The distance test; rotation is left alone.
  void Update() override;

  float distanceToReset = 5;
  static void Reflect(FieldList<ResetPosition>& f);

 private:
  Vector3 startPosition{0, 0, 0};
};

}  // namespace rs
