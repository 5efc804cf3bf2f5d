// Built-in meshes for authored models: every shape a scene can name by
// `PrimitiveShape` is generated here in code, with outward normals and
// clockwise front faces (left-handed world). Sizes follow one rule so that a
// transform's scale reads as the shape's size:
//
//   box       1 x 1 x 1, centred
//   sphere    diameter 1, centred
//   cylinder  diameter 1, height 2 (y -1..1), capped
//   capsule   diameter 1, height 2 including the caps
//   plane     10 x 10 on y = 0, facing up
//   disc      diameter 1 on y = 0, facing up
//   ring      outer diameter 1, inner diameter 1 - 2 * thickness, on y = 0, facing up
//   cone      base diameter 1 on y = 0, apex at y = 1
//   torus     ring radius 0.5 around y, tube radius 0.125
//   icosphere diameter 1, centred, 80 faces (a cheap ball)
//
//     std::shared_ptr<const ks::Mesh> box = ks::BuiltinMesh(ks::PrimitiveShape::Box);
//
// BuiltinMesh hands out one shared mesh per shape, so every box of a level is
// the same mesh and the renderer draws them together.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/json_value.h"
#include "platform/rendering/mesh.h"

namespace ks
{

enum class PrimitiveShape
{
    Box,
    Sphere,
    Cylinder,
    Capsule,
    Plane,
    Disc,
    Ring,
    Cone,
    Torus,
    Icosphere,
};

constexpr auto EnumNames(PrimitiveShape)
{
    return std::array{EnumName<PrimitiveShape>{"Box", PrimitiveShape::Box},
                      EnumName<PrimitiveShape>{"Sphere", PrimitiveShape::Sphere},
                      EnumName<PrimitiveShape>{"Cylinder", PrimitiveShape::Cylinder},
                      EnumName<PrimitiveShape>{"Capsule", PrimitiveShape::Capsule},
                      EnumName<PrimitiveShape>{"Plane", PrimitiveShape::Plane},
                      EnumName<PrimitiveShape>{"Disc", PrimitiveShape::Disc},
                      EnumName<PrimitiveShape>{"Ring", PrimitiveShape::Ring},
                      EnumName<PrimitiveShape>{"Cone", PrimitiveShape::Cone},
                      EnumName<PrimitiveShape>{"Torus", PrimitiveShape::Torus},
                      EnumName<PrimitiveShape>{"Icosphere", PrimitiveShape::Icosphere}};
}

// Segment counts and the few free sizes; the defaults are what BuiltinMesh
// uses.
struct PrimitiveDesc
{
    int segments = 24;  // around the y axis (or the torus ring)
    int rings = 12;     // from pole to pole (sphere, capsule caps, torus tube)
    float ringThickness = 0.1f;
    float torusTubeRadius = 0.125f;
};

std::shared_ptr<Mesh> MakePrimitive(PrimitiveShape shape, const PrimitiveDesc& desc = {});
// The shared mesh of a shape, made on first use.
std::shared_ptr<const Mesh> BuiltinMesh(PrimitiveShape shape);

// The names scenes use: "Box", "Sphere", ... ("Cube" is taken for "Box").
std::optional<PrimitiveShape> PrimitiveShapeFromName(std::string_view name);
std::string_view PrimitiveShapeName(PrimitiveShape shape);

}  // namespace ks
