/*
 * Carries a list of named colours onto the renderers of a hierarchy. Awake and Set both lead to
 * Recolour, which matches one entry to one renderer by exact material name and writes the authored
 * description as well as the materials already made. Apply brings the entries that follow a source
 * renderer up to date before it paints.
 */
#include "platform/rendering/material_colors.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/rendering/mesh_renderer.h"

namespace ks
{

namespace
{

void Recolour(MeshRenderer& renderer, const NamedMaterialColor& entry)
{
    // The authored description first, so a part that has not woken yet makes
    // its material in the new colour.
    if (renderer.material && renderer.material->name == entry.material)
    {
        renderer.material->baseColor = entry.color;
        if (entry.emission)
        {
            renderer.material->emissionColor = *entry.emission;
        }
    }
    // A part that has woken holds a material of its own making: recolour it.
    for (Material* made : {renderer.OwnMaterialIfAny().get(), renderer.SharedMaterialIfAny().get()})
    {
        // Either pointer may be null. A shared material is changed in place, so other renderers
        // holding the same one change with it.
        if (made != nullptr && made->Name() == entry.material)
        {
            made->SetColor(Material::BASE_COLOR, entry.color);
            if (entry.emission)
            {
                made->SetColor(Material::EMISSION_COLOR, *entry.emission);
            }
        }
    }
}

}  // namespace

void MaterialColors::Set(std::string_view material, const Color& color,
                         std::optional<Color> emission)
{
    NamedMaterialColor* entry = nullptr;
    for (NamedMaterialColor& c : colors)
    {
        // The search runs on past a match: of two entries with one name the last is changed, and
        // it is also the last that Apply paints.
        if (c.material == material)
        {
            entry = &c;
        }
    }
    if (entry == nullptr)
    {
        entry = &colors.emplace_back(NamedMaterialColor{
            .material = std::string(material), .color = color, .emission = emission, .from = {}});
    }
    entry->color = color;
    // Passing no emission erases the listed one; the parts then keep the emission they already
    // show.
    entry->emission = emission;
    // A colour set outright no longer follows a part.
    entry->from = nullptr;
    for (MeshRenderer* renderer : RenderersInHierarchy(GetObject(), true))
    {
        Recolour(*renderer, *entry);
    }
}

std::optional<Color> MaterialColors::Get(std::string_view material) const
{
    for (const NamedMaterialColor& c : colors)
    {
        if (c.material == material)
        {
            return c.color;
        }
    }
    return std::nullopt;
}

void MaterialColors::Apply()
{
    for (NamedMaterialColor& entry : colors)
    {
        if (const MeshRenderer* source = entry.from.Get())
        {
            // A source without an authored description gives the colour it draws with, property
            // block included.
            entry.color = source->material ? source->material->baseColor
                                           : source->EffectiveColor(Material::BASE_COLOR);
        }
    }
    for (MeshRenderer* renderer : RenderersInHierarchy(GetObject(), true))
    {
        for (const NamedMaterialColor& entry : colors)
        {
            Recolour(*renderer, entry);
        }
    }
}

void MaterialColors::Awake()
{
    Apply();
}

void Describe(Fields<NamedMaterialColor>& f)
{
    f.Field("material", &NamedMaterialColor::material)
        .Field("color", &NamedMaterialColor::color)
        .Field("emission", &NamedMaterialColor::emission)
        .Field("from", &NamedMaterialColor::from);
}

void Describe(Fields<MaterialColors>& f)
{
    f.Field("colors", &MaterialColors::colors);
}

static const ComponentType<MaterialColors> MATERIAL_COLORS_COMPONENT("MaterialColors");

}  // namespace ks
