/*
 * Decides which material a renderer draws with and makes it as late as possible. InUse prefers the
 * own instance and falls back on SharedMaterial, which builds from the authored description or a
 * default; EffectiveColor then lays the property block on top. Changes to the merged flag advance
 * one counter common to all renderers.
 */
#include "platform/rendering/mesh_renderer.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

namespace ks
{

namespace
{
std::shared_ptr<Material> DefaultMaterial()
{
    return std::make_shared<Material>(MaterialDesc{.name = "Default"});
}
}  // namespace

MeshRenderer::~MeshRenderer()
{
    // The counter must move here too, or a list kept from before would still name a destroyed
    // renderer.
    if (merged)
    {
        ++mergeGeneration;
    }
}

void MeshRenderer::SetMerged(bool value)
{
    if (merged != value)
    {
        merged = value;
        ++mergeGeneration;
    }
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const
{
    if (!shared)
    {
        // Asked before the renderer woke: the authored material, as Awake
        // would make it, so that an early look does not leave it white.
        shared = material ? std::make_shared<Material>(*material) : DefaultMaterial();
    }
    return shared;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value)
{
    // Null gives the default material, not the authored one.
    shared = value ? std::move(value) : DefaultMaterial();
    // A new shared material replaces the look entirely, own instance included.
    own.reset();
}

const std::shared_ptr<Material>& MeshRenderer::OwnMaterial()
{
    if (!own)
    {
        // The copy is taken once, so later changes to the shared material do not reach it.
        own = std::make_shared<Material>(*SharedMaterial());
    }
    return own;
}

void MeshRenderer::Awake()
{
    if (!shared && material)
    {
        shared = std::make_shared<Material>(*material);
    }
}

const Material& MeshRenderer::InUse() const
{
    return own ? *own : *SharedMaterial();
}

Color MeshRenderer::EffectiveColor(std::string_view property) const
{
    const Material& inUse = InUse();
    // The material is asked with HasColor first because GetColor logs an error for an unknown
    // name, while a block may hold a name the material lacks.
    return block.GetColor(property,
                          inUse.HasColor(property) ? inUse.GetColor(property) : Colors::CLEAR);
}

bool MeshRenderer::Transparent() const
{
    return InUse().Transparent();
}

std::vector<MeshRenderer*> RenderersInHierarchy(const SceneObject& root, bool includeInactive)
{
    return root.GetComponentsInChildren<MeshRenderer>(includeInactive);
}

std::vector<std::shared_ptr<Material>> OwnMaterialsInHierarchy(const SceneObject& root,
                                                               bool includeInactive)
{
    std::vector<std::shared_ptr<Material>> materials;
    for (MeshRenderer* renderer : RenderersInHierarchy(root, includeInactive))
    {
        materials.push_back(renderer->OwnMaterial());
    }
    return materials;
}

void Describe(Fields<MeshRenderer>& f)
{
    f.Field("castShadows", &MeshRenderer::castShadows)
        .Field("keepVisible", &MeshRenderer::keepVisible)
        .Field("material", &MeshRenderer::material);
}

static const ComponentType<MeshRenderer> MESH_RENDERER_COMPONENT("MeshRenderer");

}  // namespace ks
