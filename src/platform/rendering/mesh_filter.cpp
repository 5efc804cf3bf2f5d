/*
 * Awake turns the authored shape into a mesh; assigning shape later does not by itself change the
 * mesh.
 */
#include "platform/rendering/mesh_filter.h"

#include "platform/engine/component_registry.h"

namespace ks
{

void MeshFilter::Awake()
{
    if (!mesh && shape)
    {
        mesh = BuiltinMesh(*shape);
    }
}

void Describe(Fields<MeshFilter>& f)
{
    f.Field("shape", &MeshFilter::shape);
}

static const ComponentType<MeshFilter> MESH_FILTER_COMPONENT("MeshFilter");

}  // namespace ks
