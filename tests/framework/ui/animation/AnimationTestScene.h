#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs::animtest {

/// Frames of a quarter second: exact in binary, so progress sums compare exactly.
inline constexpr float kFrame = 0.25f;

/// A UI scene whose frames each last `kFrame` seconds of real time, recording one value after a
/// start and after every frame.
class AnimationScene : public uitest::UiScene {
 public:
  /// Calls `start`, reads `value` once, then steps `frames` frames reading it after each.
  template <class V>
  std::vector<V> Record(const std::function<void()>& start, const std::function<V()>& value,
                        int frames) {
    start();
    std::vector<V> values{value()};
    for (int i = 0; i < frames; ++i) {
      engine.Step(kFrame);
      values.push_back(value());
    }
    return values;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }
};

}  // namespace rs::animtest
