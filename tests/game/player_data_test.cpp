/*
 * Checks how PlayerData's properties are defaulted, stored and rejected, by way of the preference
 * store that is current at the time. One table of integer properties drives the tests of defaults,
 * round trips and out-of-range values, so its rows all get the same checks. Skin names are text
 * and have their own tests for splitting and appending. The last two tests open a store on a
 * temporary folder, make it current before they touch the shared PlayerData instance, and open the
 * folder again to see what reached the disk.
 */
#include "game/player_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>

#include "platform/debug_log.h"
#include "platform/storage/preference_store.h"

namespace
{

// Every property goes through the store the fixture makes current.
class PlayerDataTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the store is complete when it becomes current.
    // Each test gets a new fixture and with it an empty store.
    PlayerDataTest() { ks::PreferenceStore::SetCurrent(&store); }

    ks::PreferenceStore store;
    PlayerData& data = PlayerData::Instance();
};

struct IntegerProperty
{
    const char* key;
    std::int32_t defaultValue;
    // The lowest stored value that is accepted; one below it reads as defaultValue.
    std::int32_t least;
    std::function<std::int32_t(const PlayerData&)> read;
    std::function<void(PlayerData&, std::int32_t)> write;
};

const std::vector<IntegerProperty>& IntegerProperties()
{
    // LevelCount is the row whose default and least differ: a stored 0 is kept, while a stored -1
    // reads as 1.
    static const std::vector<IntegerProperty> properties = {
        {"Level", 1, 1, &PlayerData::CurrentLevel, &PlayerData::SetCurrentLevel},
        {"CharacterLevel", 1, 1, &PlayerData::CurrentCharacterLevel,
         &PlayerData::SetCurrentCharacterLevel},
        {"Exp", 0, 0, &PlayerData::CurrentExp, &PlayerData::SetCurrentExp},
        {"Coins", 0, 0, &PlayerData::Coins, &PlayerData::SetCoins},
        {"LoseStrick", 0, 0, &PlayerData::LoseStrick, &PlayerData::SetLoseStrick},
        {"LevelCount", 1, 0, &PlayerData::LevelCount, &PlayerData::SetLevelCount},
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
    // No stored text still gives one name, the empty one, because splitting an empty string yields
    // a single empty piece.
    EXPECT_EQ(data.UnlockedSkins(), std::vector<std::string>{""});
}

// Distinct values for every property catch two properties sharing a key;
// reading the store by key checks the stored format.
TEST_F(PlayerDataTest, WritesAreReadBackAtOnceUnderTheirOwnKeys)
{
    // The six rows get 101 to 106, Level first and LevelCount last. All writes come before the
    // first read, so a later write to a shared key would show up as a wrong earlier value.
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
        // The fallback of 0 lies outside 101 to 106, so a key that was never written cannot pass.
        EXPECT_EQ(store.ReadInt(property.key, 0), value) << property.key;
    }
    EXPECT_EQ(store.ReadText("CurrentSkin", ""), "red");
    EXPECT_EQ(data.CurrentSkin(), "red");
    EXPECT_TRUE(data.HaveSkin());
    data.SetCurrentSkin("");
    EXPECT_FALSE(data.HaveSkin());
}

// A stored value below its least (a character level of 0 once left the thief
// stage stuck for ever: no bicycle is low enough) is rejected with one error
// and reads as the default; the least itself and the largest value are kept.
TEST_F(PlayerDataTest, StoredValuesBelowTheirLeastReadAsTheDefaultWithOneError)
{
    for (const IntegerProperty& property : IntegerProperties())
    {
        SCOPED_TRACE(property.key);
        for (const std::int32_t kept : {property.least, std::numeric_limits<std::int32_t>::max()})
        {
            // Writing through the store goes round the property's setter, as an edited file would.
            store.WriteInt(property.key, kept);
            ks::LogCapture capture;
            EXPECT_EQ(property.read(data), kept);
            EXPECT_TRUE(capture.Lines().empty());
        }
        // With leasts of 0 and 1, the first rejected value is -1 or 0, so the subtraction cannot
        // overflow.
        for (const std::int32_t rejected : {property.least - 1, std::numeric_limits<std::int32_t>::min()})
        {
            store.WriteInt(property.key, rejected);
            ks::LogCapture capture;
            EXPECT_EQ(property.read(data), property.defaultValue);
            // The second read must give the default without another error. The first one has
            // removed the key, so nothing is left to reject; that is why one error is expected
            // below for two reads.
            EXPECT_EQ(property.read(data), property.defaultValue);
            const std::vector<std::string> errors = capture.Texts(ks::LogChannel::Error);
            ASSERT_EQ(errors.size(), 1u);
            // The key's closing quote is part of the text searched for, as in: Level" holds 0. The
            // message must therefore give both the key and the rejected number.
            EXPECT_NE(errors[0].find('"' + std::string(property.key) + "\" holds " +
                                     std::to_string(rejected)),
                      std::string::npos)
                << errors[0];
            EXPECT_FALSE(store.HasKey(property.key));
        }
    }
}

TEST_F(PlayerDataTest, UnlockedSkinsSplitsAtEveryCommaKeepingEmptyNames)
{
    struct Case
    {
        const char* stored;
        std::vector<std::string> names;
    };
    // A text with n commas gives n + 1 names: "red,,blue" has two commas and gives three, the
    // middle one empty.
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
    data.UnlockSkin("red");
    // The comma goes in even when nothing is stored yet, so the list keeps its leading empty name.
    EXPECT_EQ(store.ReadText("UnlockedSkins", ""), ",red");
    data.UnlockSkin("red");
    EXPECT_EQ(store.ReadText("UnlockedSkins", ""), ",red,red");
    EXPECT_EQ(data.UnlockedSkins(), (std::vector<std::string>{"", "red", "red"}));
}

TEST(PlayerDataPersistence, ProgressSurvivesReopeningTheStore)
{
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "player-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer of a string and not a
    // literal.
    const std::filesystem::path directory = ::mkdtemp(pattern.data());
    {
        ks::PreferenceStore store(directory);
        ks::PreferenceStore::SetCurrent(&store);
        PlayerData::Instance().SetCurrentLevel(12);
        PlayerData::Instance().UnlockSkin("gold");
        // The frame is ended while the store is still open; the scope then closes it, so the
        // values read below come from the folder and not from memory.
        store.EndFrame();
    }
    ks::PreferenceStore reopened(directory);
    ks::PreferenceStore::SetCurrent(&reopened);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 12);
    EXPECT_EQ(PlayerData::Instance().UnlockedSkins(), (std::vector<std::string>{"", "gold"}));
    // The current store is a local here, so the pointer to it is cleared before it goes out of
    // scope.
    ks::PreferenceStore::SetCurrent(nullptr);
    std::filesystem::remove_all(directory);
}

// A file edited to hold a value the game cannot use: the value is dropped
// (the next write leaves it out), the file as it was is kept aside once.
TEST(PlayerDataPersistence, RejectedValuesAreDroppedAndTheFileKeptAside)
{
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "player-XXXXXX").string();
    const std::filesystem::path directory = ::mkdtemp(pattern.data());
    const std::filesystem::path file = directory / ks::PreferenceStore::FILE_NAME;
    // Two values lie below their least of 1 and Coins is valid, so the test sees that rejecting
    // some values leaves their neighbour alone.
    const std::string content =
        R"({"version": 1, "values": {"CharacterLevel": 0, "Coins": 5, "Level": -3}})";
    std::ofstream(file) << content;
    {
        // Capturing starts before the store opens, so a message logged while loading would count
        // towards the two expected below.
        ks::LogCapture capture;
        ks::PreferenceStore store(directory);
        ks::PreferenceStore::SetCurrent(&store);
        EXPECT_EQ(PlayerData::Instance().CurrentCharacterLevel(), 1);
        EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);
        EXPECT_EQ(PlayerData::Instance().Coins(), 5);
        const std::vector<std::string> errors = capture.Texts(ks::LogChannel::Error);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("prefs.json.corrupt-1"), std::string::npos) << errors[0];
        // Both rejected values are reported, but the copy is made at the first, so the second
        // error must not mention one.
        EXPECT_EQ(errors[1].find("corrupt"), std::string::npos) << errors[1];
        store.EndFrame();
    }
    std::ifstream kept(directory / "prefs.json.corrupt-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), content);
    // A silent reopening shows that the rewritten file no longer holds anything to complain about.
    ks::LogCapture capture;
    ks::PreferenceStore reopened(directory);
    EXPECT_FALSE(reopened.HasKey("CharacterLevel"));
    EXPECT_FALSE(reopened.HasKey("Level"));
    EXPECT_EQ(reopened.ReadInt("Coins", 0), 5);
    EXPECT_TRUE(capture.Lines().empty());
    ks::PreferenceStore::SetCurrent(nullptr);
    std::filesystem::remove_all(directory);
}

}  // namespace
