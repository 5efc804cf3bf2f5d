/*
 * Stores and looks up colours by property name. A Material knows exactly two names and logs an
 * error for others, while a MaterialPropertyBlock accepts any name and keeps its entries in a list
 * searched from the front. The block does not check names against a material, so a misspelt
 * override is stored without an error.
 */
#include "platform/rendering/material.h"

#include <algorithm>

#include "platform/debug_log.h"

namespace ks
{

Material::Material(const MaterialDesc& desc)
    : name(desc.name),
      baseColor(desc.baseColor),
      emissionColor(desc.emissionColor),
      transparent(desc.transparent)
{
}

// Lets a caller test a name first and so avoid the error that GetColor logs for an unknown one.
bool Material::HasColor(std::string_view property) const
{
    return property == BASE_COLOR || property == EMISSION_COLOR;
}

Color Material::GetColor(std::string_view property) const
{
    if (property == BASE_COLOR)
    {
        return baseColor;
    }
    if (property == EMISSION_COLOR)
    {
        return emissionColor;
    }
    Debug::LogError("Material \"" + name + "\" has no colour property \"" + std::string(property) +
                    "\"");
    return Colors::CLEAR;
}

void Material::SetColor(std::string_view property, const Color& value)
{
    if (property == BASE_COLOR)
    {
        baseColor = value;
    }
    else if (property == EMISSION_COLOR)
    {
        emissionColor = value;
    }
    else
    {
        Debug::LogError("Material \"" + name + "\" has no colour property \"" +
                        std::string(property) + "\"");
    }
}

// Overwriting a matching entry keeps each name in the list at most once, which is why the lookups
// may stop at the first match.
void MaterialPropertyBlock::SetColor(std::string_view property, const Color& value)
{
    for (auto& [key, color] : colors)
    {
        if (key == property)
        {
            color = value;
            return;
        }
    }
    colors.emplace_back(std::string(property), value);
}

bool MaterialPropertyBlock::HasColor(std::string_view property) const
{
    return std::any_of(colors.begin(), colors.end(),
                       [&](const auto& entry) { return entry.first == property; });
}

Color MaterialPropertyBlock::GetColor(std::string_view property, const Color& fallback) const
{
    for (const auto& [key, color] : colors)
    {
        if (key == property)
        {
            return color;
        }
    }
    return fallback;
}

void Describe(Fields<MaterialDesc>& f)
{
    f.Field("name", &MaterialDesc::name)
        .Field("baseColor", &MaterialDesc::baseColor)
        .Field("emissionColor", &MaterialDesc::emissionColor)
        .Field("transparent", &MaterialDesc::transparent);
}

}  // namespace ks
