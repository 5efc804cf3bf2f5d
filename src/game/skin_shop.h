// SkinShop: the rules of buying and wearing skins, over the progress store
// (PlayerData) and the catalogue. The shop screen is its one user; the
// wearer reads what is worn through ReadWorn.
//
//     SkinShop shop(SkinCatalogue::Instance());
//     switch (shop.Buy("Red Hoodie")) { case SkinShop::Result::NotEnoughCoins: ... }
//     shop.Equip("Blue Paint");          // refused unless owned
//     shop.EquipDefault(SkinKind::Outfit);
//
// Owning is "UnlockedSkins" read as a set: the empty name a first unlock
// leaves in front, and a name stored twice, count once. Buying takes the
// price from "Coins" (never below zero), unlocks the item and wears it.
// What is worn is "CurrentSkin": the names of the worn outfit and paint
// joined with "," (one, both or neither; the order does not matter). A
// stored name the catalogue does not know is worn as the default look.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/skin_catalogue.h"

// What "CurrentSkin" dresses the thief and his bicycle in: null for the
// model's own look.
struct WornSkins
{
    const SkinItem* Outfit = nullptr;
    const SkinItem* Paint = nullptr;

    const SkinItem* Of(SkinKind kind) const { return kind == SkinKind::Outfit ? Outfit : Paint; }
};

// Reads a stored "CurrentSkin" text; every name the catalogue does not know
// is appended to unknown (when given) and ignored. When two names of one
// kind are stored, the last wins.
WornSkins ReadWorn(std::string_view stored, const SkinCatalogue& catalogue,
                   std::vector<std::string>* unknown = nullptr);

class SkinShop
{
public:
    enum class Result
    {
        Bought,          // coins taken, unlocked and worn
        Equipped,        // worn
        NotEnoughCoins,  // nothing changed
        AlreadyOwned,    // nothing changed; equip it instead
        NotOwned,        // nothing changed; buy it first
        UnknownItem,     // nothing changed
    };

    explicit SkinShop(const SkinCatalogue& items) : catalogue(items) {}

    bool Owns(std::string_view name) const;
    // The owned names, each once, in the order they were unlocked.
    std::vector<std::string> Owned() const;
    bool CanAfford(const SkinItem& item) const;
    WornSkins Worn() const;
    bool IsWorn(const SkinItem& item) const;

    Result Buy(std::string_view name);
    Result Equip(std::string_view name);
    // Back to the model's own look for that kind; the other kind stays.
    void EquipDefault(SkinKind kind);

private:
    void Store(const WornSkins& worn) const;

    const SkinCatalogue& catalogue;
};
