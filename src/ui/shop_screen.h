// ShopScreen: where the coins buy skins. Two tabs (outfits, paints), a grid
// of the catalogue's items of the tab with the model's own look first, the
// turning preview of the selected one, and one action button that reads what
// a tap on it does: "BUY" with the price, "WEAR", "WORN", or "NOT ENOUGH
// COINS" (then it does nothing). Buying spends the coins on the counter,
// which counts down as it counts up on a pickup.
//
// It sits inactive in the scene; buttons open it (Open: the thief stage's
// start, the win screen) and close it (Close). While it is open the objects
// of hideWhileOpen are hidden (the joystick, the win screen...) and the game
// is paused; closing brings back exactly the ones it hid.
//
// The rules are SkinShop's (game/skin_shop.h); the store is written at the
// tap, and the wearer dresses the thief from the next frame on.
#pragma once

#include <string>
#include <vector>

#include "game/skin_catalogue.h"
#include "game/skin_shop.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "platform/interface/button.h"
#include "platform/interface/image.h"
#include "platform/interface/rect_transform.h"
#include "platform/interface/text.h"
#include "rewards/coins_reward_collector.h"
#include "ui/shop_preview.h"
#include "ui/shop_tile.h"

namespace UI
{

class ShopScreen : public ks::Component
{
public:
    // What the action button offers for the selected item.
    enum class Offer
    {
        Buy,
        TooDear,
        Wear,
        Worn,
    };

    ks::Template tileTemplate;
    ks::Ref<ks::RectTransform> grid;  // the tiles are laid out in it, row by row
    int columns = 4;
    float spacing = 20.0f;  // canvas units between tiles
    ks::Ref<ShopPreview> preview;
    ks::Ref<ks::Text> itemTitle;
    ks::Ref<ks::Button> actionButton;
    ks::Ref<ks::Image> actionImage;
    ks::Ref<ks::Text> actionLabel;
    ks::Ref<ks::Image> outfitsTab;
    ks::Ref<ks::Image> paintsTab;
    ks::Ref<RewardSystem::CoinsRewardCollector> coinCounter;
    std::vector<ks::Ref<ks::SceneObject>> hideWhileOpen;
    std::string defaultTitle = "ORIGINAL";
    ks::Color buyColor{0.36f, 0.83f, 0.29f, 1.0f};
    ks::Color wearColor{0.25f, 0.6f, 0.95f, 1.0f};
    ks::Color idleColor{0.4f, 0.42f, 0.48f, 1.0f};
    ks::Color tooDearColor{0.55f, 0.22f, 0.2f, 1.0f};
    ks::Color tabColor{0.98f, 0.78f, 0.2f, 1.0f};
    ks::Color tabIdleColor{0.3f, 0.33f, 0.42f, 1.0f};

    void Open();
    void Close();
    void ShowOutfits() { ShowTab(SkinKind::Outfit); }
    void ShowPaints() { ShowTab(SkinKind::Paint); }
    // Selects the tab's entry at index: 0 is the model's own look, then the
    // catalogue's items of the kind in order.
    void Select(int index);
    // The action button's tap.
    void Act();

    bool IsOpen() const { return open; }
    SkinKind Tab() const { return tab; }
    // The selected item, null for the model's own look.
    const SkinItem* Selected() const;
    Offer CurrentOffer() const;
    // The tiles of the tab on show, in order.
    std::vector<ShopTile*> Tiles() const;

private:
    // A scene load while the shop is open must not leave the game paused.
    void OnDestroy() override;
    void ShowTab(SkinKind kind);
    void Refresh();
    void BuildTiles();
    void PlaceTile(ShopTile& tile, int index) const;

    SkinKind tab = SkinKind::Outfit;
    int selected = 0;
    bool open = false;
    float pausedScale = 1.0f;
    std::vector<ks::Ref<ShopTile>> tiles;
    std::vector<ks::Ref<ks::SceneObject>> hidden;
};

void Describe(ks::Fields<ShopScreen>& f);

}  // namespace UI
