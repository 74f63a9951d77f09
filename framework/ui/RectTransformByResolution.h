#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

class RectTransform;

/// Applies its screen class's overrides to its rectangular element once, at creation: the five
/// fields of the first class that holds (Standard, Galaxy, GalaxyTab, Ipad), a value of 0
/// leaving that part as it is. On an object without an element it does nothing.
class RectTransformByResolution : public Component {
 public:
  /// Applies the overrides the first time it is called; later calls do nothing.
  void Init();

  /// Takes its element and runs Init.
  void Awake() override;

  /// Editor fields: pos, scale, size, offsetHorizontal and offsetVertical, each followed by
  /// Standard, Galaxy, GalaxyTab and Ipad ("posGalaxyTab", "offsetVerticalIpad").
  static void Reflect(FieldList<RectTransformByResolution>& f);

  Vector2 posStandard{0, 0};
  float scaleStandard = 0;
  Vector2 sizeStandard{0, 0};
  Vector2 offsetHorizontalStandard{0, 0};
  Vector2 offsetVerticalStandard{0, 0};
  Vector2 posGalaxy{0, 0};
  float scaleGalaxy = 0;
  Vector2 sizeGalaxy{0, 0};
  Vector2 offsetHorizontalGalaxy{0, 0};
  Vector2 offsetVerticalGalaxy{0, 0};
  Vector2 posGalaxyTab{0, 0};
  float scaleGalaxyTab = 0;
  Vector2 sizeGalaxyTab{0, 0};
  Vector2 offsetHorizontalGalaxyTab{0, 0};
  Vector2 offsetVerticalGalaxyTab{0, 0};
  Vector2 posIpad{0, 0};
  float scaleIpad = 0;
  Vector2 sizeIpad{0, 0};
  Vector2 offsetHorizontalIpad{0, 0};
  Vector2 offsetVerticalIpad{0, 0};

 private:
  Handle<RectTransform> rectTrans;
  bool initialized = false;
};

}  // namespace rs
