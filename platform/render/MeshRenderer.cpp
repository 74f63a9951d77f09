/*
 * Publishes the renderer's mesh, colour, texture, tiling and lighting choice as named fields; it
 * does no drawing itself.
 */
#include "platform/render/MeshRenderer.h"

namespace rs {

void MeshRenderer::Reflect(FieldList<MeshRenderer>& f) {
  f.Field("mesh", &MeshRenderer::mesh);
  f.Field("color", &MeshRenderer::color);
  f.Field("texture", &MeshRenderer::texture);
  f.Field("textureTiling", &MeshRenderer::textureTiling);
  f.Field("unlit", &MeshRenderer::unlit);
}

}  // namespace rs
