/*
 * Checks buying, equipping, owning and wearing skins against a catalogue of three items, then the
 * pace of the shipped prices. A shop works on the coins and names in PlayerData, which keeps them
 * in whichever preference store is current, so a result can be read from the shop, from PlayerData
 * or as raw stored text. The current store is one pointer for the whole process: a test must set
 * it before it touches coins or skins.
 */
#include "game/skin_shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/player_data.h"
#include "platform/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/storage/preference_store.h"
#include "support/asset_folder.h"

namespace
{

SkinCatalogue SmallCatalogue()
{
    SkinCatalogue catalogue;
    // The smallest set with an outfit to replace an outfit and a paint to be worn beside it.
    catalogue.Items = {
        {.Name = "Red", .Title = "RED", .Kind = SkinKind::Outfit, .Price = 20},
        {.Name = "Green", .Title = "GREEN", .Kind = SkinKind::Outfit, .Price = 30},
        {.Name = "Blue", .Title = "BLUE", .Kind = SkinKind::Paint, .Price = 25},
    };
    return catalogue;
}

class SkinShopTest : public ::testing::Test
{
protected:
    SkinShopTest() { ks::PreferenceStore::SetCurrent(&store); }
    ~SkinShopTest() override { ks::PreferenceStore::SetCurrent(nullptr); }

    ks::PreferenceStore store;
    // One instance serves every store: the rules test swaps stores under it and expects the values
    // of the new one.
    PlayerData& data = PlayerData::Instance();
    // Must stay above the shop, which is built from it; members are initialised in the order they
    // are declared.
    SkinCatalogue catalogue = SmallCatalogue();
    SkinShop shop{catalogue};
};

enum class Act
{
    Buy,
    Equip
};

struct RuleCase
{
    const char* what;
    int coins;
    std::vector<const char*> unlocked;  // before the act
    // Names joined by commas, in the form "CurrentSkin" is stored in.
    const char* wornBefore;
    Act act;
    const char* item;
    SkinShop::Result result;
    int coinsAfter;
    bool ownedAfter;
    const char* wornAfter;  // "CurrentSkin" after the act
};

TEST_F(SkinShopTest, BuyingAndEquippingFollowTheRules)
{
    using R = SkinShop::Result;
    // Buying also puts the item on, while buying an owned one neither charges nor equips: 50 coins
    // stay 50 and nothing is worn. The price itself is enough, so 20 coins buy Red and 19 do not.
    // Blue for 25 out of 40 leaves 15 and joins Red as "Red,Blue"; Green for 30 leaves 10 and
    // takes Red's place, giving "Green,Blue".
    const std::vector<RuleCase> cases = {
        {"enough coins", 50, {}, "", Act::Buy, "Red", R::Bought, 30, true, "Red"},
        {"too few coins", 19, {}, "", Act::Buy, "Red", R::NotEnoughCoins, 19, false, ""},
        {"exactly the price", 20, {}, "", Act::Buy, "Red", R::Bought, 0, true, "Red"},
        {"no coins at all", 0, {}, "", Act::Buy, "Red", R::NotEnoughCoins, 0, false, ""},
        {"already owned", 50, {"Red"}, "", Act::Buy, "Red", R::AlreadyOwned, 50, true, ""},
        {"equip without owning", 50, {}, "", Act::Equip, "Red", R::NotOwned, 50, false, ""},
        {"equip owned", 5, {"Red"}, "", Act::Equip, "Red", R::Equipped, 5, true, "Red"},
        {"unknown item", 50, {}, "", Act::Buy, "Gold", R::UnknownItem, 50, false, ""},
        {"a paint keeps the outfit", 40, {"Red"}, "Red", Act::Buy, "Blue", R::Bought, 15, true,
         "Red,Blue"},
        {"an outfit replaces the outfit", 40, {"Red"}, "Red,Blue", Act::Buy, "Green", R::Bought,
         10, true, "Green,Blue"},
        {"unknown worn names are dropped", 0, {"Red"}, "Old Hat", Act::Equip, "Red", R::Equipped,
         0, true, "Red"},
    };
    for (const RuleCase& c : cases)
    {
        // A store for each row, so no coins or unlocked names carry over from the row before.
        ks::PreferenceStore fresh;
        ks::PreferenceStore::SetCurrent(&fresh);
        data.SetCoins(c.coins);
        for (const char* name : c.unlocked)
        {
            data.UnlockSkin(name);
        }
        data.SetCurrentSkin(c.wornBefore);

        const R result = c.act == Act::Buy ? shop.Buy(c.item) : shop.Equip(c.item);

        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(data.Coins(), c.coinsAfter) << c.what;
        EXPECT_EQ(shop.Owns(c.item), c.ownedAfter) << c.what;
        EXPECT_EQ(data.CurrentSkin(), c.wornAfter) << c.what;
    }
    // The last row's store is gone by now, so the fixture's own becomes current again.
    ks::PreferenceStore::SetCurrent(&store);
}

TEST_F(SkinShopTest, TheDefaultLookOfOneKindLeavesTheOther)
{
    data.SetCoins(100);
    ASSERT_EQ(shop.Buy("Red"), SkinShop::Result::Bought);
    ASSERT_EQ(shop.Buy("Blue"), SkinShop::Result::Bought);
    shop.EquipDefault(SkinKind::Outfit);
    // The two purchases left "Red,Blue"; only the outfit's name is taken out, and Red is still
    // owned.
    EXPECT_EQ(data.CurrentSkin(), "Blue");
    EXPECT_EQ(shop.Worn().Outfit, nullptr);
    EXPECT_EQ(shop.Worn().Paint, catalogue.Find("Blue"));
    EXPECT_TRUE(shop.Owns("Red"));
}

TEST_F(SkinShopTest, OwningReadsTheStoredListAsASet)
{
    // The first unlock leaves an empty name in front; a name stored twice
    // stays stored twice, and the shop counts it once.
    data.UnlockSkin("Red");
    data.UnlockSkin("Blue");
    data.UnlockSkin("Red");
    // The "?" would come back if nothing had been stored under the key.
    EXPECT_EQ(store.ReadText(PlayerData::UNLOCKED_SKINS_KEY, "?"), ",Red,Blue,Red");
    EXPECT_EQ(shop.Owned(), (std::vector<std::string>{"Red", "Blue"}));
    // The empty name before the first comma must not count as an item.
    EXPECT_FALSE(shop.Owns(""));
}

TEST(WornSkins, UnknownNamesReadAsTheDefaultLookAndAreNamed)
{
    const SkinCatalogue catalogue = SmallCatalogue();
    // Stored text, then the expected outfit and paint, where null stands for the default look.
    // "Blue,Red" shows that the kind comes from the catalogue and not from the position,
    // "Red,Green" that the later of two outfits wins, and ",Green," that empty names are skipped.
    const std::vector<std::pair<std::string, std::pair<const char*, const char*>>> cases = {
        {"", {nullptr, nullptr}},
        {"Red", {"Red", nullptr}},
        {"Blue,Red", {"Red", "Blue"}},
        {"Old Hat,Blue", {nullptr, "Blue"}},
        {",Green,", {"Green", nullptr}},
        {"Red,Green", {"Green", nullptr}},
    };
    for (const auto& [stored, expected] : cases)
    {
        std::vector<std::string> unknown;
        const WornSkins worn = ReadWorn(stored, catalogue, &unknown);
        // Compares addresses: what is worn points at the catalogue's own items.
        EXPECT_EQ(worn.Outfit, expected.first ? catalogue.Find(expected.first) : nullptr) << stored;
        EXPECT_EQ(worn.Paint, expected.second ? catalogue.Find(expected.second) : nullptr)
            << stored;
        // Neither an empty name nor an outfit that lost to a later one is reported as unknown.
        EXPECT_EQ(unknown.size(), stored.starts_with("Old Hat") ? 1u : 0u) << stored;
    }
}

TEST(SkinStore, BoughtAndWornItemsSurviveARestartOfTheStore)
{
    ks::testing::AssetFolder folder;
    const SkinCatalogue catalogue = SmallCatalogue();
    {
        ks::PreferenceStore store(folder.Path());
        ks::PreferenceStore::SetCurrent(&store);
        PlayerData::Instance().SetCoins(60);
        SkinShop shop(catalogue);
        ASSERT_EQ(shop.Buy("Green"), SkinShop::Result::Bought);
        ASSERT_EQ(shop.Buy("Blue"), SkinShop::Result::Bought);
        // Unset before the store goes out of scope, so the current pointer does not outlast it.
        ks::PreferenceStore::SetCurrent(nullptr);
    }
    // A second store on the same folder can know only what the first one left on disk.
    ks::PreferenceStore again(folder.Path());
    ks::PreferenceStore::SetCurrent(&again);
    const SkinShop shop(catalogue);
    // 60 less 30 for Green and 25 for Blue.
    EXPECT_EQ(PlayerData::Instance().Coins(), 5);
    EXPECT_EQ(shop.Owned(), (std::vector<std::string>{"Green", "Blue"}));
    EXPECT_EQ(shop.Worn().Outfit, catalogue.Find("Green"));
    EXPECT_EQ(shop.Worn().Paint, catalogue.Find("Blue"));
    // The keys are spelled out here: if one were renamed, saved progress would no longer be found,
    // and this would read "?".
    EXPECT_EQ(again.ReadText("CurrentSkin", "?"), "Green,Blue");
    EXPECT_EQ(again.ReadText("UnlockedSkins", "?"), ",Green,Blue");
    ks::PreferenceStore::SetCurrent(nullptr);
}

// A player who wins every level earns about 19 coins a level (227 after
// twelve on the shipped tracks); buying the cheapest item he lacks as soon
// as he can, he gets one item about every two levels.
TEST(ShippedSkinCatalogue, PricesRiseAtTheRateOfAnItemEveryTwoLevels)
{
    constexpr int COINS_PER_LEVEL = 19;
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    ASSERT_NE(catalogue, nullptr);
    std::vector<int> prices;
    for (const SkinItem& item : catalogue->Items)
    {
        prices.push_back(item.Price);
    }
    ASSERT_GE(catalogue->OfKind(SkinKind::Outfit).size(), 6u);
    ASSERT_GE(catalogue->OfKind(SkinKind::Paint).size(), 6u);
    // Ascending order is the order in which the player of the comment above buys.
    std::sort(prices.begin(), prices.end());
    int spent = 0;
    for (std::size_t k = 0; k < prices.size(); ++k)
    {
        spent += prices[k];
        // Rounds up to whole levels. A first item at 20 coins needs (20 + 18) / 19 = 2 levels; the
        // pace for it is 2, so anything up to 3 passes. If the second brings the sum to 45, that
        // is 63 / 19 = 3 levels against a pace of 4, where 2 to 5 are allowed.
        const int levels = (spent + COINS_PER_LEVEL - 1) / COINS_PER_LEVEL;
        const int pace = 2 * static_cast<int>(k + 1);
        EXPECT_LE(levels, pace + 1) << "item " << k + 1 << " comes too late";
        EXPECT_GE(levels, pace - 2) << "item " << k + 1 << " comes too early";
    }
    ks::Resources::SetRoot({});
}

}  // namespace
