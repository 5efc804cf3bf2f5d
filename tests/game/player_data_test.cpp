/*
 * Checks the player's progress as typed properties over a key-value preference store. A test makes
 * a store current, goes through the PlayerData singleton, and compares the result both with the
 * getters and with the raw text or number under each key. The integer properties share one table,
 * so the same checks run over each of them. A last test closes a store on disk and reads it back
 * through a new one.
 */
#include "game/player_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "platform/storage/preference_store.h"

namespace
{

// Every property goes through the store the fixture makes current.
class PlayerDataTest : public ::testing::Test
{
protected:
    PlayerDataTest() { ks::PreferenceStore::SetCurrent(&store); }

    // Built anew for each test, so nothing stored by one test reaches the next.
    ks::PreferenceStore store;
    PlayerData& data = PlayerData::Instance();
};

// One row per integer property. The key is spelled out here, so a changed key in the game, which
// would lose stored progress, makes a test fail.
struct IntegerProperty
{
    const char* key;
    std::int32_t defaultValue;
    std::function<std::int32_t(const PlayerData&)> read;
    std::function<void(PlayerData&, std::int32_t)> write;
};

const std::vector<IntegerProperty>& IntegerProperties()
{
    static const std::vector<IntegerProperty> properties = {
        {"Level", 1, &PlayerData::CurrentLevel, &PlayerData::SetCurrentLevel},
        {"CharacterLevel", 1, &PlayerData::CurrentCharacterLevel,
         &PlayerData::SetCurrentCharacterLevel},
        {"Exp", 0, &PlayerData::CurrentExp, &PlayerData::SetCurrentExp},
        {"Coins", 0, &PlayerData::Coins, &PlayerData::SetCoins},
        {"LoseStrick", 0, &PlayerData::LoseStrick, &PlayerData::SetLoseStrick},
        {"LevelCount", 1, &PlayerData::LevelCount, &PlayerData::SetLevelCount},
    };
    return properties;
}

TEST_F(PlayerDataTest, FreshInstallReadsTheDefaults)
{
    for (const IntegerProperty& property : IntegerProperties())
    {
        EXPECT_EQ(property.read(data), property.defaultValue) << property.key;
    }
    EXPECT_EQ(data.CurrentSkin(), "");
    EXPECT_FALSE(data.HaveSkin());
    // Splitting an empty text gives one empty name, not an empty list.
    EXPECT_EQ(data.UnlockedSkins(), std::vector<std::string>{""});
}

// Distinct values for every property catch two properties sharing a key;
// reading the store by key checks the stored format.
TEST_F(PlayerDataTest, WritesAreReadBackAtOnceUnderTheirOwnKeys)
{
    // The properties get 101, 102 and so on up to 106. All are written before the first is read,
    // so a shared key would show the later value.
    std::int32_t value = 100;
    for (const IntegerProperty& property : IntegerProperties())
    {
        property.write(data, ++value);
    }
    data.SetCurrentSkin("red");
    value = 100;
    for (const IntegerProperty& property : IntegerProperties())
    {
        ++value;
        EXPECT_EQ(property.read(data), value) << property.key;
        // The fallback 0 differs from each expected value, so a missing key cannot pass.
        EXPECT_EQ(store.ReadInt(property.key, 0), value) << property.key;
    }
    EXPECT_EQ(store.ReadText("CurrentSkin", ""), "red");
    EXPECT_EQ(data.CurrentSkin(), "red");
    EXPECT_TRUE(data.HaveSkin());
    data.SetCurrentSkin("");
    EXPECT_FALSE(data.HaveSkin());
}

TEST_F(PlayerDataTest, UnlockedSkinsSplitsAtEveryCommaKeepingEmptyNames)
{
    struct Case
    {
        const char* stored;
        std::vector<std::string> names;
    };
    // The number of names is the number of commas plus one: "red,,blue" has two commas and gives
    // three names, the middle one empty.
    const Case cases[] = {
        {"", {""}},
        {"red", {"red"}},
        {"red,blue", {"red", "blue"}},
        {",red", {"", "red"}},
        {"red,", {"red", ""}},
        {"red,,blue", {"red", "", "blue"}},
        {",", {"", ""}},
    };
    for (const Case& c : cases)
    {
        store.WriteText(PlayerData::UNLOCKED_SKINS_KEY, c.stored);
        EXPECT_EQ(data.UnlockedSkins(), c.names) << '"' << c.stored << '"';
    }
}

TEST_F(PlayerDataTest, UnlockSkinAppendsEvenANameAlreadyThere)
{
    // Appends a comma and the name to the stored text, so the first unlock turns "" into ",red"
    // and the list keeps its leading empty name.
    data.UnlockSkin("red");
    EXPECT_EQ(store.ReadText("UnlockedSkins", ""), ",red");
    data.UnlockSkin("red");
    EXPECT_EQ(store.ReadText("UnlockedSkins", ""), ",red,red");
    EXPECT_EQ(data.UnlockedSkins(), (std::vector<std::string>{"", "red", "red"}));
}

TEST(PlayerDataPersistence, ProgressSurvivesReopeningTheStore)
{
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "player-XXXXXX").string();
    const std::filesystem::path directory = ::mkdtemp(pattern.data());
    {
        // The inner scope destroys this store before the next one opens the folder, so the values
        // can only come from disk.
        ks::PreferenceStore store(directory);
        ks::PreferenceStore::SetCurrent(&store);
        PlayerData::Instance().SetCurrentLevel(12);
        PlayerData::Instance().UnlockSkin("gold");
        store.EndFrame();
    }
    ks::PreferenceStore reopened(directory);
    ks::PreferenceStore::SetCurrent(&reopened);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 12);
    EXPECT_EQ(PlayerData::Instance().UnlockedSkins(), (std::vector<std::string>{"", "gold"}));
    // The current store is a pointer to a local, so it is cleared before that local goes away.
    ks::PreferenceStore::SetCurrent(nullptr);
    std::filesystem::remove_all(directory);
}

}  // namespace
