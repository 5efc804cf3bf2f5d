// MaterialColors: sets the colours of an object's materials by material name,
// over the whole hierarchy below it. A model authored from many parts (a car's
// body, cabin and doors, all "Paint"; a figure's torso and sleeves, all
// "Hoodie") is recoloured with one entry, so a level gives each parked car its
// own paint with one override and an outfit sets a figure's colours part by
// part name.
//
//     {"type": "MaterialColors", "fields": {"colors": [
//         {"material": "Paint", "color": "#2E6FD8"},
//         {"material": "Lamp Glass", "color": "#FFF4C0", "emission": [1, 0.8, 0.4]}]}}
//
//     {"material": "Paint", "from": "Van/Body"}   // every "Paint" part as Body is authored
//
//     colors.Set("Hoodie", {0.6f, 0.1f, 0.1f, 1.0f});   // at run time: applied at once
//
// The colours are applied when the object wakes, before the parts make their
// materials, and again whenever Set is called. A part whose material bears no
// listed name keeps its own colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"

namespace ks
{

class MeshRenderer;

struct NamedMaterialColor
{
    std::string material;
    Color color = Colors::WHITE;
    // Left out: the part's own emission stays.
    std::optional<Color> emission;
    // When set, the colour is this part's authored one instead: a model whose
    // levels recolour one named part ("Body") paints the rest of it to match.
    Ref<MeshRenderer> from;
};

void Describe(Fields<NamedMaterialColor>& f);

class MaterialColors : public Component
{
public:
    std::vector<NamedMaterialColor> colors;

    // Sets (or adds) the entry for a material name and recolours the parts
    // that bear it now.
    void Set(std::string_view material, const Color& color,
             std::optional<Color> emission = std::nullopt);
    // The listed colour of a material name, if any.
    std::optional<Color> Get(std::string_view material) const;

    // Recolours every part below the object (inactive ones too) from the list.
    void Apply();

private:
    void Awake() override;
};

}  // namespace ks
