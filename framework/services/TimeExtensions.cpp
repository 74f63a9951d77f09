/*
 * Hands out shared wait objects from one process-wide cache: timed waits are created on first
 * request and kept by duration, while the end-of-frame and fixed-step waits are single members of
 * the cache.
 */
#include "framework/services/TimeExtensions.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace rs {
namespace {

/// Keys are equal only when the floats compare exactly equal.
struct FloatComparer {
  size_t operator()(float value) const { return std::hash<float>{}(value); }
  // Zero and negative zero compare equal, so they share one entry.
  bool operator()(float a, float b) const { return a == b; }
};

struct Cache {
  std::unordered_map<float, std::unique_ptr<WaitForSeconds>, FloatComparer, FloatComparer>
      timeInterval;
  WaitForEndOfFrame endOfFrameInterval;
  WaitForFixedUpdate fixedUpdateInterval;
  Cache() { timeInterval.reserve(100); }
};

Cache& GetCache() {
  // Built on the first call, whichever wait is asked for first.
  static Cache cache;
  return cache;
}

}  // namespace

const WaitForSeconds& TimeExtensions::WaitSeconds(float seconds) {
  auto& map = GetCache().timeInterval;
  auto it = map.find(seconds);
  // Constructs a wait only on a miss; a repeated duration costs one lookup.
  if (it == map.end()) it = map.emplace(seconds, std::make_unique<WaitForSeconds>(seconds)).first;
  return *it->second;
}

const WaitForEndOfFrame& TimeExtensions::WaitEndOfFrame() { return GetCache().endOfFrameInterval; }

const WaitForFixedUpdate& TimeExtensions::WaitFixedStep() { return GetCache().fixedUpdateInterval; }

}  // namespace rs
