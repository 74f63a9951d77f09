#pragma once

#include "platform/core/Component.h"
#include "platform/ui/IMeshModifier.h"

namespace rs {

class Graphic;

/// Base of mesh effects (drop shadows, underlines): a component whose switching on and off makes
/// the graphic on its object rebuild its mesh.
class BaseMeshEffect : public Component, public IMeshModifier {
 public:
  /// The graphic on the same object, or null.
  Graphic* GetGraphic() const;
  /// Asks the graphic on the same object to rebuild its mesh before it is next drawn.
  void SetGraphicDirty() const;

  /// Switching the effect on or off rebuilds the graphic's mesh.
  void OnEnable() override { SetGraphicDirty(); }
  void OnDisable() override { SetGraphicDirty(); }
};

}  // namespace rs
