/*
 * Answers from the player's saved progress alone: no result is cached, so coins, unlocked names
 * and the worn text are read from PlayerData afresh at each call. A change to what is worn parses
 * the stored text with ReadWorn, replaces the item of one kind and writes both kinds back through
 * Store, which is how the other kind survives. Buy finishes through Equip, and Equip checks
 * ownership again.
 */
#include "game/skin_shop.h"

#include <algorithm>

#include "game/player_data.h"

WornSkins ReadWorn(std::string_view stored, const SkinCatalogue& catalogue,
                   std::vector<std::string>* unknown)
{
    WornSkins worn;
    std::size_t start = 0;
    while (start <= stored.size())
    {
        // Without a further comma find gives npos, clamped here to the length, so start then
        // passes the end and the loop stops: "A,B" (length 3) is read at 0 and 2, then start is 4.
        const std::size_t comma = std::min(stored.find(',', start), stored.size());
        const std::string_view name = stored.substr(start, comma - start);
        start = comma + 1;
        if (name.empty())
        {
            continue;
        }
        const SkinItem* item = catalogue.Find(name);
        if (item == nullptr)
        {
            if (unknown != nullptr)
            {
                unknown->emplace_back(name);
            }
            continue;
        }
        (item->Kind == SkinKind::Outfit ? worn.Outfit : worn.Paint) = item;
    }
    return worn;
}

bool SkinShop::Owns(std::string_view name) const
{
    if (name.empty())
    {
        return false;
    }
    const std::vector<std::string> unlocked = PlayerData::Instance().UnlockedSkins();
    return std::find(unlocked.begin(), unlocked.end(), name) != unlocked.end();
}

std::vector<std::string> SkinShop::Owned() const
{
    std::vector<std::string> owned;
    for (std::string& name : PlayerData::Instance().UnlockedSkins())
    {
        if (!name.empty() && std::find(owned.begin(), owned.end(), name) == owned.end())
        {
            owned.push_back(std::move(name));
        }
    }
    return owned;
}

bool SkinShop::CanAfford(const SkinItem& item) const
{
    return PlayerData::Instance().Coins() >= item.Price;
}

WornSkins SkinShop::Worn() const
{
    return ReadWorn(PlayerData::Instance().CurrentSkin(), catalogue);
}

bool SkinShop::IsWorn(const SkinItem& item) const
{
    // Compared by address, so item must be the catalogue's own object; a copy with the same name
    // counts as not worn.
    return Worn().Of(item.Kind) == &item;
}

SkinShop::Result SkinShop::Buy(std::string_view name)
{
    const SkinItem* item = catalogue.Find(name);
    if (item == nullptr)
    {
        return Result::UnknownItem;
    }
    if (Owns(name))
    {
        return Result::AlreadyOwned;
    }
    PlayerData& data = PlayerData::Instance();
    // A price of 0 or less is a catalogue fault the validator reports; it
    // must not hand coins out either.
    const int price = std::max(item->Price, 0);
    if (data.Coins() < price)
    {
        return Result::NotEnoughCoins;
    }
    data.SetCoins(data.Coins() - price);
    data.UnlockSkin(item->Name);
    // Must follow the unlock, or Equip would answer NotOwned and leave the item unworn; its result
    // is not looked at.
    Equip(item->Name);
    return Result::Bought;
}

SkinShop::Result SkinShop::Equip(std::string_view name)
{
    const SkinItem* item = catalogue.Find(name);
    if (item == nullptr)
    {
        return Result::UnknownItem;
    }
    if (!Owns(name))
    {
        return Result::NotOwned;
    }
    WornSkins worn = Worn();
    (item->Kind == SkinKind::Outfit ? worn.Outfit : worn.Paint) = item;
    Store(worn);
    return Result::Equipped;
}

void SkinShop::EquipDefault(SkinKind kind)
{
    WornSkins worn = Worn();
    (kind == SkinKind::Outfit ? worn.Outfit : worn.Paint) = nullptr;
    Store(worn);
}

// With neither kind worn the text is empty, which ReadWorn turns back into two nulls. Names
// unknown to the catalogue never reach worn, so storing drops them from the saved text.
void SkinShop::Store(const WornSkins& worn) const
{
    std::string text;
    for (const SkinItem* item : {worn.Outfit, worn.Paint})
    {
        if (item == nullptr)
        {
            continue;
        }
        if (!text.empty())
        {
            text += ',';
        }
        text += item->Name;
    }
    PlayerData::Instance().SetCurrentSkin(text);
}
