#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace rs {

/// The built-in meshes a MeshRenderer can show, centred on its object's origin with the sizes
/// of the colliders' defaults: a cube of side 1, a sphere of diameter 1, a capsule 2 tall along
/// y with radius 0.5, and a plane 1 by 1 in x and z facing +y.
enum class MeshType : int32_t { Cube = 0, Sphere = 1, Capsule = 2, Plane = 3 };

template <>
struct EnumNames<MeshType> {
  static const std::array<std::pair<const char*, MeshType>, 4>& Names() {
    static const std::array<std::pair<const char*, MeshType>, 4> names{{
        {"Cube", MeshType::Cube},
        {"Sphere", MeshType::Sphere},
        {"Capsule", MeshType::Capsule},
        {"Plane", MeshType::Plane},
    }};
    return names;
  }
};

/// What to draw at its object: a built-in mesh in one colour, optionally multiplied by a
/// texture, placed by the object's transform. Pure data for the renderer backend; disabling the
/// component or its object hides it.
class MeshRenderer : public Component {
 public:
  MeshType Mesh() const { return mesh; }
  void SetMesh(MeshType value) { mesh = value; }
  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  /// The image (PNG or JPEG below assets/) the colour is multiplied by; empty for none.
  const AssetFile& TextureFile() const { return texture; }
  void SetTextureFile(AssetFile value) { texture = std::move(value); }
  /// World units one repeat of the texture covers on each face, so a long wall shows more
  /// bricks rather than wider ones; 0 or less stretches it once over every face.
  float TextureTiling() const { return textureTiling; }
  /// Drawn in its own colour, untouched by light, shadow and fog (flashes, glows).
  bool Unlit() const { return unlit; }
  void SetUnlit(bool value) { unlit = value; }

  /// Editor fields: mesh, color, texture, textureTiling, unlit.
  static void Reflect(FieldList<MeshRenderer>& f);

 private:
  MeshType mesh = MeshType::Cube;
  Color color = Color::White();
  AssetFile texture;
  float textureTiling = 0;
  bool unlit = false;
};

}  // namespace rs
