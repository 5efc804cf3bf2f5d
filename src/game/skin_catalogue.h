// SkinCatalogue: what the coins buy. Thief outfits and bicycle paints, each
// with a price, authored in assets/resources/SkinCatalogue.asset
// (docs/shop.md). An item recolours named materials of the figure (an
// outfit) or of the bicycle (a paint) and may add parts, small templates
// placed under a named object of the model, such as a cap on the head.
//
//     const SkinCatalogue& catalogue = SkinCatalogue::Instance();
//     if (const SkinItem* item = catalogue.Find("Red Hoodie")) { ... item->Price ... }
//
// Names are what the progress store keeps ("CurrentSkin", "UnlockedSkins"),
// so they are unique, never empty and free of ","; CheckSkinCatalogue
// (skin_catalogue_check.h) holds the file to that for `--validate`.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/field.h"
#include "platform/engine/json_value.h"
#include "platform/engine/singleton_asset.h"
#include "platform/engine/template.h"

enum class SkinKind
{
    Outfit,  // worn by the thief
    Paint,   // worn by the bicycle he rides
};

constexpr auto EnumNames(SkinKind)
{
    return std::array{ks::EnumName<SkinKind>{"Outfit", SkinKind::Outfit},
                      ks::EnumName<SkinKind>{"Paint", SkinKind::Paint}};
}

// One recoloured material: every renderer of the model whose material has
// this name takes the colour as its "_BaseColor".
struct SkinColor
{
    std::string Material;
    ks::Color Color = ks::Colors::WHITE;
};

// One added part: the template is placed under the model's object named
// Anchor, at the template's own local pose.
struct SkinPart
{
    ks::Template Template;
    std::string Anchor;
};

struct SkinItem
{
    std::string Name;   // the stored name
    std::string Title;  // what the shop shows
    SkinKind Kind = SkinKind::Outfit;
    int Price = 0;  // coins, above 0
    std::vector<SkinColor> Colors{};
    std::vector<SkinPart> Parts{};
};

class SkinCatalogue : public ks::SingletonAsset<SkinCatalogue>
{
public:
    // The models the items are made for: the templates (paths inside the
    // assets directory) whose materials and objects the items name, and the
    // object of each that is the visible model (copied for the shop's preview).
    std::string FigureTemplate;
    std::string FigureModel;
    std::string BicycleTemplate;
    std::string BicycleModel;
    std::vector<SkinItem> Items;

    // The item of that name, or null.
    const SkinItem* Find(std::string_view name) const;
    // The items of one kind, in authored order.
    std::vector<const SkinItem*> OfKind(SkinKind kind) const;
    // FigureTemplate for outfits, BicycleTemplate for paints.
    const std::string& TemplateFor(SkinKind kind) const;
    const std::string& ModelFor(SkinKind kind) const;
};

void Describe(ks::Fields<SkinColor>& f);
void Describe(ks::Fields<SkinPart>& f);
void Describe(ks::Fields<SkinItem>& f);
void Describe(ks::Fields<SkinCatalogue>& f);
