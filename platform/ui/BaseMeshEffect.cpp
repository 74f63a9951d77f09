/*
 * Finds the graphic beside a mesh effect and marks its vertices dirty, if there is one.
 */
#include "platform/ui/BaseMeshEffect.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace rs {

Graphic* BaseMeshEffect::GetGraphic() const { return GetGameObject().GetComponent<Graphic>(); }

void BaseMeshEffect::SetGraphicDirty() const {
  if (Graphic* graphic = GetGraphic()) graphic->SetVerticesDirty();
}

}  // namespace rs
