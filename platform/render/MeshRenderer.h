#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/math/Color.h"

namespace rs {

/// The built-in meshes a MeshRenderer can show, each of size 1 around its object's origin
/// (the plane is 10 by 10 in x and z, as editors make it).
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

/// What to draw at its object: a built-in mesh in one colour, placed by the object's transform.
/// Pure data for the renderer backend; disabling the component or its object hides it.
class MeshRenderer : public Component {
 public:
  MeshType Mesh() const { return mesh; }
  void SetMesh(MeshType value) { mesh = value; }
  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }

  /// Editor fields: mesh, color.
  static void Reflect(FieldList<MeshRenderer>& f);

 private:
  MeshType mesh = MeshType::Cube;
  Color color = Color::White();
};

}  // namespace rs
