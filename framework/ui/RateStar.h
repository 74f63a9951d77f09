#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace rs {

class Image;

/// One star of the rate-the-app box: lit, it hides its border and takes `rateColor`; unlit, it
/// shows the border and takes `normalColor`.
class RateStar : public Component {
 public:
  /// Lights the star or puts it out.
  void Rate(bool value);

  /// Takes the star's own image.
  void Awake() override;
  /// Starts unlit: `normalColor` with the border shown.
  void Start() override;

  /// Editor fields: normalColor, rateColor, border.
  static void Reflect(FieldList<RateStar>& f);

  Color normalColor = Color::White();
  Color rateColor = Color::White();
  /// Shown while the star is not lit.
  Handle<GameObject> border;
  /// True while the star is lit.
  bool rate = false;

 private:
  Handle<Image> image;
};

}  // namespace rs
