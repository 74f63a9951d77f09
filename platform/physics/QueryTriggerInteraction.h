#pragma once

namespace rs {

/// Whether a physics query sees trigger colliders.
enum class QueryTriggerInteraction {
  /// As the physics settings say (Physics::QueriesHitTriggers).
  UseGlobal,
  /// Never.
  Ignore,
  /// Always.
  Collide,
};

}  // namespace rs
