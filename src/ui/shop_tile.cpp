/*
 * Copies one Content into the tile's images and labels; nothing is remembered, so the owner calls
 * Show again after every change.
 */
#include "ui/shop_tile.h"

#include "platform/engine/component_registry.h"

namespace UI
{

// Every part is optional: a tile without a swatch still gets its name and price.
void ShopTile::Show(const Content& content)
{
    if (background)
    {
        background->color = content.Selected ? selectedColor : normalColor;
    }
    if (swatch)
    {
        swatch->color = content.Swatch;
    }
    if (nameLabel)
    {
        nameLabel->text = content.Name;
    }
    if (priceLabel)
    {
        priceLabel->text = content.Price;
        // The colour depends on the flag alone, so "WORN" and "OWNED" need Affordable left true.
        priceLabel->color = content.Affordable ? priceColor : tooDearColor;
    }
}

void Describe(ks::Fields<ShopTile>& f)
{
    f.Field("background", &ShopTile::background);
    f.Field("swatch", &ShopTile::swatch);
    f.Field("nameLabel", &ShopTile::nameLabel);
    f.Field("priceLabel", &ShopTile::priceLabel);
    f.Field("button", &ShopTile::button);
    f.Field("normalColor", &ShopTile::normalColor);
    f.Field("selectedColor", &ShopTile::selectedColor);
    f.Field("priceColor", &ShopTile::priceColor);
    f.Field("tooDearColor", &ShopTile::tooDearColor);
}

namespace
{
const ks::ComponentType<ShopTile> SHOP_TILE_COMPONENT("ShopTile");
}

}  // namespace UI
