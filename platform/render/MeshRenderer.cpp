#include "platform/render/MeshRenderer.h"

namespace rs {

void MeshRenderer::Reflect(FieldList<MeshRenderer>& f) {
  f.Field("mesh", &MeshRenderer::mesh);
  f.Field("color", &MeshRenderer::color);
}

}  // namespace rs
