// MeshRenderer: draws its object's MeshFilter mesh with a material.
//
// The material is shared (many renderers, one material) until someone asks
// for the renderer's own instance with OwnMaterial(): that copies the shared
// material once, and from then on changes to it touch this renderer only.
// A property block overrides named colours for this renderer without making
// an instance, which is the cheap way to tint one object.
//
//     renderer.SetSharedMaterial(coneMaterial);
//     ks::MaterialPropertyBlock block;
//     block.SetColor(ks::Material::BASE_COLOR, angryColor);
//     renderer.SetPropertyBlock(block);
//     renderer.OwnMaterial()->SetColor(ks::Material::EMISSION_COLOR, flash);
//
// In a scene file the material is written in place:
//     {"material": {"name": "Cone", "baseColor": [1, 1, 0, 0.4], "transparent": true}}
// and made when the object wakes, unless code set a material first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/rendering/material.h"

namespace ks
{

class SceneObject;

class MeshRenderer : public Component
{
public:
    bool castShadows = true;
    // Part of what the player must always see: whatever opaque stands in
    // front of it is drawn see-through where it covers it (the thief's parts).
    bool keepVisible = false;
    // What the shared material is made from when the scene gives one.
    std::optional<MaterialDesc> material;

    // Never null: a renderer without an authored material draws white. Asked
    // before the renderer wakes, it is made from the authored material.
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> value);
    // The renderer's own instance, made from the shared material on first use.
    const std::shared_ptr<Material>& OwnMaterial();
    // The own instance if one was made, else null.
    const std::shared_ptr<Material>& OwnMaterialIfAny() const { return own; }
    // The shared material if one was set or made, else null (the renderer has
    // not woken, and nobody asked for it yet).
    const std::shared_ptr<Material>& SharedMaterialIfAny() const { return shared; }

    void SetPropertyBlock(const MaterialPropertyBlock& value) { block = value; }
    void GetPropertyBlock(MaterialPropertyBlock& into) const { into = block; }

    // What is drawn: the material in use (own, else shared) with the block's
    // overrides on top.
    Color EffectiveColor(std::string_view property) const;
    bool Transparent() const;
    // Drawn from a StaticGeometry's merged meshes, so the render step leaves
    // it out (static_geometry.h).
    bool Merged() const { return merged; }
    // Grows whenever a renderer becomes merged or stops being, or a merged
    // one goes: what the render step keeps of the renderers it draws is good
    // while this stays.
    static std::uint64_t MergeGeneration() { return mergeGeneration; }

    ~MeshRenderer() override;

private:
    friend class StaticGeometry;
    void SetMerged(bool value);

    void Awake() override;
    const Material& InUse() const;

    mutable std::shared_ptr<Material> shared;
    std::shared_ptr<Material> own;
    MaterialPropertyBlock block;
    bool merged = false;
    static inline std::uint64_t mergeGeneration = 0;
};

// Every MeshRenderer in a hierarchy, root first, depth first in sibling
// order; inactive objects only when asked.
std::vector<MeshRenderer*> RenderersInHierarchy(const SceneObject& root,
                                                bool includeInactive = false);
// The own material instances of those renderers (made where missing), in the
// same order: what a flash tween changes without touching shared materials.
std::vector<std::shared_ptr<Material>> OwnMaterialsInHierarchy(const SceneObject& root,
                                                               bool includeInactive = false);

}  // namespace ks
