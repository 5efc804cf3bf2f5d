// MeshFilter: which mesh an object shows; a MeshRenderer on the same object
// draws it. A filter shares its mesh: the built-in shapes are one mesh for
// the whole game, and a mesh rebuilt every frame (a vision cone) is simply
// changed in place.
//
//     filter.SetMesh(viewMesh);                          // std::shared_ptr<ks::Mesh>
//     filter.SetMesh(ks::BuiltinMesh(ks::PrimitiveShape::Box));
//     filter.RemoveMesh();                               // shows nothing
//
// In a scene file a filter names a built-in shape: {"shape": "Box"}; the mesh
// is set when the object wakes, unless code set one first.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/primitives.h"

namespace ks
{

class MeshFilter : public Component
{
public:
    // The authored shape, if any.
    std::optional<PrimitiveShape> shape;

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }
    void RemoveMesh() { mesh.reset(); }

private:
    void Awake() override;

    std::shared_ptr<const Mesh> mesh;
};

}  // namespace ks
