// ShopTile: one item of the shop's grid: a swatch of the item's colour, its
// name and its price (or "WORN" / "OWNED"). The shop screen makes one per
// item from its tile template and fills it with Show; tapping the tile
// selects the item.
//
//     tile->Show({.Name = "RED\nHOODIE", .Price = "22", .Swatch = red, .Selected = true});
#pragma once

#include <string>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/button.h"
#include "platform/interface/image.h"
#include "platform/interface/text.h"

namespace UI
{

class ShopTile : public ks::Component
{
public:
    struct Content
    {
        std::string Name;
        std::string Price;  // the price, or what the player has of it
        ks::Color Swatch = ks::Colors::WHITE;
        bool Selected = false;
        bool Affordable = true;  // a price the coins do not reach shows in red
    };

    ks::Ref<ks::Image> background;
    ks::Ref<ks::Image> swatch;
    ks::Ref<ks::Text> nameLabel;
    ks::Ref<ks::Text> priceLabel;
    ks::Ref<ks::Button> button;
    ks::Color normalColor{0.16f, 0.19f, 0.28f, 1.0f};
    ks::Color selectedColor{0.98f, 0.78f, 0.2f, 1.0f};
    ks::Color priceColor{0.95f, 0.72f, 0.02f, 1.0f};
    ks::Color tooDearColor{0.93f, 0.33f, 0.27f, 1.0f};

    void Show(const Content& content);
};

void Describe(ks::Fields<ShopTile>& f);

}  // namespace UI
