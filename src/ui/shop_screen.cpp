/*
 * Runs the shop from tap to screen. ShowTab, Select and Act each change one thing (the tab, the
 * selection, the stored skins) and end in Refresh, which reads the catalogue and SkinShop again
 * and rewrites tiles, title, action button and tab colours. Selected turns the selection number
 * into an item and CurrentOffer turns that item into what the button may do; Act and Refresh both
 * ask CurrentOffer, so the label and the tap agree. Open saves the time scale and the list of
 * objects it hid, and Close depends on both.
 */
#include "ui/shop_screen.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/time.h"

namespace UI
{

namespace
{

// A two-line tile title reads as one line in the heading.
std::string OneLine(std::string title)
{
    // The title is a copy, so the catalogue keeps its line break: "RED\nHOODIE" gives "RED HOODIE"
    // here and stays on two lines in its tile.
    std::replace(title.begin(), title.end(), '\n', ' ');
    return title;
}

}  // namespace

// Item numbers start at one because 0 stands for the model's own look: selected 3 returns
// items[2]. A number past the end of the list also gives null, so callers cannot tell it from the
// own look.
const SkinItem* ShopScreen::Selected() const
{
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    // Zero and negative numbers stop here, so the casts to an unsigned size below cannot wrap
    // round.
    if (catalogue == nullptr || selected <= 0)
    {
        return nullptr;
    }
    const std::vector<const SkinItem*> items = catalogue->OfKind(tab);
    return static_cast<std::size_t>(selected) <= items.size()
               ? items[static_cast<std::size_t>(selected - 1)]
               : nullptr;
}

// The cases run from the strongest claim to the weakest: worn, then owned, then affordable. Buy
// and TooDear are reached only with an item, which lets callers read its price in those cases.
ShopScreen::Offer ShopScreen::CurrentOffer() const
{
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    if (catalogue == nullptr)
    {
        // Without a catalogue there is nothing to act on, and Worn is an offer that does nothing.
        return Offer::Worn;
    }
    const SkinShop shop(*catalogue);
    const SkinItem* item = Selected();
    if (item == nullptr)
    {
        // The own look counts as worn when no skin of this kind is on; otherwise it can be put
        // back on without a price.
        return shop.Worn().Of(tab) == nullptr ? Offer::Worn : Offer::Wear;
    }
    if (shop.IsWorn(*item))
    {
        return Offer::Worn;
    }
    if (shop.Owns(item->Name))
    {
        return Offer::Wear;
    }
    return shop.CanAfford(*item) ? Offer::Buy : Offer::TooDear;
}

std::vector<ShopTile*> ShopScreen::Tiles() const
{
    std::vector<ShopTile*> live;
    for (const ks::Ref<ShopTile>& tile : tiles)
    {
        // A reference may still be set while its object is on its way out, so both conditions are
        // checked before a tile is handed to callers.
        if (tile && !tile->GetObject().IsBeingDestroyed())
        {
            live.push_back(tile.Get());
        }
    }
    return live;
}

void ShopScreen::Open()
{
    // A second Open would save the paused scale of 0 as the one to restore and forget which
    // objects were hidden.
    if (open)
    {
        return;
    }
    open = true;
    hidden.clear();
    for (const ks::Ref<ks::SceneObject>& object : hideWhileOpen)
    {
        // Objects that are already off are not recorded, so Close does not switch on something the
        // shop never hid.
        if (object && object->ActiveSelf())
        {
            object->SetActive(false);
            hidden.push_back(object);
        }
    }
    // The street waits while the player shops: no patrol walks into him.
    pausedScale = ks::Time::TimeScale();
    // The old scale must be read before this line: a game running at 0.5 returns to 0.5 on Close,
    // not to 1.
    ks::Time::SetTimeScale(0.0f);
    GetObject().SetActive(true);
    // The shop opens on the outfits whichever tab was left last time, and this call rebuilds the
    // tiles.
    ShowTab(SkinKind::Outfit);
}

void ShopScreen::Close()
{
    // Closing a shop that is not open would overwrite the current time scale with an old saved
    // one.
    if (!open)
    {
        return;
    }
    open = false;
    GetObject().SetActive(false);
    for (const ks::Ref<ks::SceneObject>& object : hidden)
    {
        if (object)
        {
            object->SetActive(true);
        }
    }
    hidden.clear();
    ks::Time::SetTimeScale(pausedScale);
}

// Puts back only the time scale; the objects in hidden stay as they are. After a Close the flag is
// down, so a scale set since then is left alone.
void ShopScreen::OnDestroy()
{
    if (open)
    {
        ks::Time::SetTimeScale(pausedScale);
    }
}

void ShopScreen::ShowTab(SkinKind kind)
{
    // Set first, because Selected, BuildTiles and Refresh all read the tab.
    tab = kind;
    // The tab opens on what is worn.
    selected = 0;
    if (const SkinCatalogue* catalogue = SkinCatalogue::TryInstance())
    {
        const SkinItem* worn = SkinShop(*catalogue).Worn().Of(kind);
        const std::vector<const SkinItem*> items = catalogue->OfKind(kind);
        const auto at = std::find(items.begin(), items.end(), worn);
        if (worn != nullptr && at != items.end())
        {
            // The added one keeps 0 for the own look: a worn item at items[2] gives selected 3,
            // which is the fourth tile.
            selected = static_cast<int>(at - items.begin()) + 1;
        }
    }
    // The tiles must exist before Refresh below, which fills in their names, prices and colours.
    BuildTiles();
    if (preview)
    {
        preview->Show(tab, Selected());
    }
    Refresh();
}

// Valid indexes follow the tiles that were built: five items make six tiles, so 0 to 5 pass. Any
// other index leaves the selection as it was.
void ShopScreen::Select(int index)
{
    const int count = static_cast<int>(Tiles().size());
    if (index < 0 || index >= count)
    {
        return;
    }
    selected = index;
    if (preview)
    {
        preview->Show(tab, Selected());
    }
    Refresh();
}

void ShopScreen::Act()
{
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    if (catalogue == nullptr)
    {
        return;
    }
    SkinShop shop(*catalogue);
    const SkinItem* item = Selected();
    // The offer is worked out again at the tap, from the store as it is now, rather than taken
    // from the label.
    switch (CurrentOffer())
    {
        case Offer::Buy:
            // Buy is offered only for a real item, so item is not null here. The counter drops
            // only when the shop answers Bought; a refused purchase leaves it alone.
            if (shop.Buy(item->Name) == SkinShop::Result::Bought && coinCounter)
            {
                coinCounter->Spend(item->Price);
            }
            break;
        case Offer::Wear:
            // Wear with no item means the own look, which has no catalogue name to equip.
            if (item == nullptr)
            {
                shop.EquipDefault(tab);
            }
            else
            {
                shop.Equip(item->Name);
            }
            break;
        case Offer::TooDear:
        case Offer::Worn:
            break;
    }
    // The store may have changed, so the offer, the price texts and the colours are all read
    // again.
    Refresh();
}

void ShopScreen::BuildTiles()
{
    for (const ks::Ref<ShopTile>& tile : tiles)
    {
        if (tile)
        {
            ks::Destroy(tile->GetObject());
        }
    }
    // Emptied before the checks below, so an early return leaves no references to the destroyed
    // tiles.
    tiles.clear();
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    if (catalogue == nullptr || !grid || !tileTemplate)
    {
        return;
    }
    // One more than the items, for the own look in front.
    const int count = static_cast<int>(catalogue->OfKind(tab).size()) + 1;
    for (int i = 0; i < count; ++i)
    {
        ks::SceneObject* made = ks::Instantiate(tileTemplate, &grid->GetTransform());
        ShopTile* tile = made != nullptr ? made->GetComponent<ShopTile>() : nullptr;
        if (tile == nullptr)
        {
            continue;
        }
        PlaceTile(*tile, i);
        if (tile->button)
        {
            // The index is captured by value: the loop variable has moved on and gone by the time
            // a tile is tapped.
            tile->button->onClick.Add([this, i] { Select(i); }, this);
        }
        tiles.emplace_back(tile);
    }
}

// Centres the full row width on the grid's top edge. With 4 columns, tiles of 100 by 100 and
// spacing 20, the width is 460; index 5 is column 1, row 1, so x is -230 + 50 + 120 = -60 and y is
// -120. The columns run from -180 to 180.
void ShopScreen::PlaceTile(ShopTile& tile, int index) const
{
    auto* rect = tile.GetComponent<ks::RectTransform>();
    if (rect == nullptr)
    {
        return;
    }
    // Keeps the remainder and the division below from dividing by zero.
    const int across = std::max(columns, 1);
    const glm::vec2 size = rect->sizeDelta;
    const float width = static_cast<float>(across) * size.x + static_cast<float>(across - 1) * spacing;
    const int column = index % across;
    const int row = index / across;
    // Anchor and pivot both sit at top centre, so x is measured from the middle and rows go down
    // through negative y.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {-width * 0.5f + size.x * 0.5f +
                                  static_cast<float>(column) * (size.x + spacing),
                              -static_cast<float>(row) * (size.y + spacing)};
}

void ShopScreen::Refresh()
{
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    if (catalogue == nullptr)
    {
        return;
    }
    const SkinShop shop(*catalogue);
    const std::vector<const SkinItem*> items = catalogue->OfKind(tab);
    const WornSkins worn = shop.Worn();
    const std::vector<ShopTile*> live = Tiles();
    for (std::size_t i = 0; i < live.size(); ++i)
    {
        ShopTile::Content content;
        content.Selected = static_cast<int>(i) == selected;
        // Tile 0 is the own look, which shifts the items by one: tile i shows items[i - 1].
        if (i == 0)
        {
            content.Name = defaultTitle;
            content.Price = worn.Of(tab) == nullptr ? "WORN" : "OWNED";
            content.Swatch = idleColor;
        }
        else if (i - 1 < items.size())
        {
            const SkinItem& item = *items[i - 1];
            content.Name = item.Title.empty() ? item.Name : item.Title;
            content.Swatch = item.Colors.empty() ? idleColor : item.Colors.front().Color;
            // Compares addresses, not names, so it relies on both pointers leading to the same
            // catalogue entry.
            if (worn.Of(tab) == &item)
            {
                content.Price = "WORN";
            }
            else if (shop.Owns(item.Name))
            {
                content.Price = "OWNED";
            }
            else
            {
                content.Price = std::to_string(item.Price);
                // Set only for items still to be bought; worn and owned tiles keep the default
                // true and so the normal price colour.
                content.Affordable = shop.CanAfford(item);
            }
        }
        live[i]->Show(content);
    }

    const SkinItem* item = Selected();
    if (itemTitle)
    {
        itemTitle->text = item == nullptr ? defaultTitle
                                          : OneLine(item->Title.empty() ? item->Name : item->Title);
    }
    const Offer offer = CurrentOffer();
    if (actionLabel)
    {
        switch (offer)
        {
            case Offer::Buy: actionLabel->text = "BUY  " + std::to_string(item->Price); break;
            case Offer::TooDear: actionLabel->text = "NOT ENOUGH COINS"; break;
            case Offer::Wear: actionLabel->text = "WEAR"; break;
            case Offer::Worn: actionLabel->text = "WORN"; break;
        }
    }
    if (actionImage)
    {
        actionImage->color = offer == Offer::Buy       ? buyColor
                             : offer == Offer::Wear    ? wearColor
                             : offer == Offer::TooDear ? tooDearColor
                                                       : idleColor;
    }
    if (actionButton)
    {
        // TooDear and Worn switch the button off, matching the two cases in which Act does
        // nothing.
        actionButton->interactable = offer == Offer::Buy || offer == Offer::Wear;
    }
    if (outfitsTab)
    {
        outfitsTab->color = tab == SkinKind::Outfit ? tabColor : tabIdleColor;
    }
    if (paintsTab)
    {
        paintsTab->color = tab == SkinKind::Paint ? tabColor : tabIdleColor;
    }
}

void Describe(ks::Fields<ShopScreen>& f)
{
    f.Field("tileTemplate", &ShopScreen::tileTemplate);
    f.Field("grid", &ShopScreen::grid);
    // The lower limit fits PlaceTile, which divides by this number.
    f.Field("columns", &ShopScreen::columns, {.min = 1});
    f.Field("spacing", &ShopScreen::spacing, {.min = 0});
    f.Field("preview", &ShopScreen::preview);
    f.Field("itemTitle", &ShopScreen::itemTitle);
    f.Field("actionButton", &ShopScreen::actionButton);
    f.Field("actionImage", &ShopScreen::actionImage);
    f.Field("actionLabel", &ShopScreen::actionLabel);
    f.Field("outfitsTab", &ShopScreen::outfitsTab);
    f.Field("paintsTab", &ShopScreen::paintsTab);
    f.Field("coinCounter", &ShopScreen::coinCounter);
    f.Field("hideWhileOpen", &ShopScreen::hideWhileOpen);
    f.Field("defaultTitle", &ShopScreen::defaultTitle);
    f.Field("buyColor", &ShopScreen::buyColor);
    f.Field("wearColor", &ShopScreen::wearColor);
    f.Field("idleColor", &ShopScreen::idleColor);
    f.Field("tooDearColor", &ShopScreen::tooDearColor);
    f.Field("tabColor", &ShopScreen::tabColor);
    f.Field("tabIdleColor", &ShopScreen::tabIdleColor);
    f.Operation("Open", &ShopScreen::Open);
    f.Operation("Close", &ShopScreen::Close);
    f.Operation("ShowOutfits", &ShopScreen::ShowOutfits);
    f.Operation("ShowPaints", &ShopScreen::ShowPaints);
    f.Operation("Act", &ShopScreen::Act);
}

namespace
{
const ks::ComponentType<ShopScreen> SHOP_SCREEN_COMPONENT("ShopScreen");
}

}  // namespace UI
