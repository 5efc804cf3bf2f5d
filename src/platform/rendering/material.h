// Material: how a renderer's surface looks. Colours are named properties so
// that tweens and property blocks address them the way the game's data does:
// "_BaseColor" (the lit colour; its alpha is the opacity of a transparent
// material) and "_EmissionColor" (added on top, unlit).
//
//     auto glass = std::make_shared<ks::Material>(ks::MaterialDesc{
//         .name = "Cone", .baseColor = {1, 1, 0, 0.4f}, .transparent = true});
//     glass->SetColor(ks::Material::EMISSION_COLOR, {1, 0, 0, 1});
//
// MaterialPropertyBlock holds per-renderer overrides of the same names
// without touching the shared material: the vision cones colour themselves
// this way.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/field.h"

namespace ks
{

struct MaterialDesc
{
    std::string name = "Material";
    Color baseColor = Colors::WHITE;
    Color emissionColor = Colors::BLACK;
    bool transparent = false;
};

void Describe(Fields<MaterialDesc>& f);

class Material
{
public:
    static constexpr std::string_view BASE_COLOR = "_BaseColor";
    static constexpr std::string_view EMISSION_COLOR = "_EmissionColor";

    explicit Material(const MaterialDesc& desc = {});

    const std::string& Name() const { return name; }
    bool Transparent() const { return transparent; }
    void SetTransparent(bool value) { transparent = value; }

    bool HasColor(std::string_view property) const;
    // An unknown property reads as clear and is refused on write, each with
    // an error naming the material and the property.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);

    Color BaseColor() const { return baseColor; }
    Color EmissionColor() const { return emissionColor; }

private:
    std::string name;
    Color baseColor;
    Color emissionColor;
    bool transparent;
};

class MaterialPropertyBlock
{
public:
    void SetColor(std::string_view property, const Color& value);
    bool HasColor(std::string_view property) const;
    // The stored colour, or fallback when the block holds none by that name.
    Color GetColor(std::string_view property, const Color& fallback = Colors::CLEAR) const;
    bool IsEmpty() const { return colors.empty(); }
    void Clear() { colors.clear(); }

private:
    std::vector<std::pair<std::string, Color>> colors;
};

}  // namespace ks
