#pragma once

#include <optional>

#include "framework/ui/ResolutionInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace rs {

class RectTransform;

/// Applies its screen class's record of overrides to its element once, at creation: the record
/// of the first class that holds (Standard, Galaxy, GalaxyTab, Ipad). Works on a plain object
/// too: the position then goes to the local position and the scale to the transform; sizes and
/// edge offsets need an element and are skipped without one.
class ResolutionResolver : public Component {
 public:
  /// Applies the overrides the first time it is called; later calls do nothing.
  void Init();
  /// The record applied, or none when no screen class held.
  const std::optional<ResolutionInfo>& CurResolutionInfo() const { return curResolutionInfo; }

  /// Takes its transform and element and runs Init.
  void Awake() override;

  /// Editor fields: standard, galaxy, galaxyTab, ipad.
  static void Reflect(FieldList<ResolutionResolver>& f);

  ResolutionInfo standard;
  ResolutionInfo galaxy;
  ResolutionInfo galaxyTab;
  ResolutionInfo ipad;

 private:
  std::optional<ResolutionInfo> curResolutionInfo;
  Handle<Transform> trans;
  Handle<RectTransform> rectTrans;
  bool initialized = false;
};

}  // namespace rs
