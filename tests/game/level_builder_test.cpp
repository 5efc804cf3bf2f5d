/*
 * Checks how a stored or debug level number becomes a catalogue entry and a set of loaded scenes,
 * and how faults on the way are reported. Each test first writes a catalogue of a chosen size with
 * WriteLevels, then calls LevelBuilder directly or runs StartGame and reads the loaded scene
 * names, the current level data and the log. The stored level, debug asset and development flag
 * are set before the StartGame they are meant to affect. The log adds up over all starts in one
 * test, so an error count covers the whole test.
 */
#include "game/level_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/game_settings.h"
#include "shell_fixture.h"

namespace
{

using shell_test::ShellFixture;

class LevelBuilderTest : public ShellFixture
{
};

TEST_F(LevelBuilderTest, WrapsLevelNumbersIntoTheCatalogue)
{
    WriteLevels(5);
    struct Case
    {
        int level;
        int normalized;
        int loop;
    };
    // The loop is the level divided by the catalogue size, rounded up: 6 / 5 = 1.2 gives loop 2,
    // and 6 - 5 leaves entry 1. Rounding up holds below 1 too, so -6 / 5 = -1.2 gives loop -1,
    // while the entry still wraps into 1 to 5, here -6 + 10 = 4.
    const Case cases[] = {
        {1, 1, 1}, {4, 4, 1},  {5, 5, 1},   {6, 1, 2},   {10, 5, 2},     {11, 1, 3},
        {0, 5, 0}, {-1, 4, 0}, {-5, 5, -1}, {-6, 4, -1}, {1001, 1, 201},
        // Past 2^24 the single-precision quotient is rounded; the wrapped
        // number still lies in the catalogue and nothing overflows.
        {INT32_MAX, 2, 429496736}, {INT32_MIN, 2, -429496736},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LevelBuilder::GetNormalizedLevel(c.level), c.normalized) << "level " << c.level;
        EXPECT_EQ(LevelBuilder::GetLoop(c.level), c.loop) << "level " << c.level;
    }
}

TEST_F(LevelBuilderTest, CatalogueIndexerCountsFromOneAndRefusesPositionsPastTheEnd)
{
    WriteLevels(3);
    const LevelsSettings& catalogue = *GameSettings::Instance().LevelsSettings;
    ASSERT_EQ(catalogue.Count(), 3);
    // Positions below 1 are clamped to the first entry, not wrapped; only those past the end
    // throw.
    for (const int first : {1, 0, -7})
    {
        EXPECT_EQ(catalogue[first].Scene.ScenePath(), "scenes/Level_1.scene") << first;
    }
    EXPECT_EQ(catalogue[3].Scene.ScenePath(), "scenes/Level_3.scene");
    EXPECT_THROW((void)catalogue[4], std::out_of_range);
}

TEST_F(LevelBuilderTest, AnEmptyCatalogueFailsAsOutOfRange)
{
    WriteLevels(0);
    EXPECT_THROW((void)LevelBuilder::GetNormalizedLevel(1), std::out_of_range);
    EXPECT_THROW((void)LevelBuilder::GetLoop(1), std::out_of_range);
    StartGame();
    EXPECT_EQ(LoadedSceneNames(), std::vector<std::string>{"Loading"});
    EXPECT_EQ(LevelBuilder::CurrentLevelData(), nullptr);
    // One error in all: the two throwing calls above log nothing, and StartGame reports the fault
    // once instead of letting an exception out.
    ASSERT_EQ(log.Texts(ks::LogChannel::Error).size(), 1u);
    const std::string fault = "LevelBuilder: assets/resources/LevelsSettings.asset: field "
                              "\"Levels\": the catalogue is empty";
    EXPECT_EQ(log.Texts(ks::LogChannel::Error)[0], fault);
    EXPECT_EQ(LevelBuilder::LoadFault(), fault);
}

TEST_F(LevelBuilderTest, LevelNameIsTheLastPathPieceWithoutTheSceneExtension)
{
    WriteLevels(3);
    struct Case
    {
        const char* path;
        const char* name;
        bool warns;
    };
    // A repeated extension is dropped as a whole, and a path with no name left gives an empty
    // string. Only the wholly empty path warns.
    const Case cases[] = {
        {"scenes/Level_1.scene", "Level_1", false},
        {"Level_2.scene", "Level_2", false},
        {"scenes/levels/Deep.scene", "Deep", false},
        {"scenes/Twice.scene.scene", "Twice", false},
        {"scenes/Plain", "Plain", false},
        {"scenes/", "", false},
        {"scenes/.scene", "", false},
        {"", "", true},
    };
    for (const Case& c : cases)
    {
        ks::LogCapture capture;
        EXPECT_EQ(LevelBuilder::GetLevelName(c.path), c.name) << c.path;
        EXPECT_EQ(capture.Texts(ks::LogChannel::Warning).size(), c.warns ? 1u : 0u) << c.path;
    }
    // The overload taking a number wraps it first: with three levels, 4 becomes entry 1.
    EXPECT_EQ(LevelBuilder::GetLevelName(4), "Level_1");
    EXPECT_EQ(LevelBuilder::GetLevelName(3), "Level_3");
}

// The stored level picks the catalogue entry (wrapped); CurrentLevel keeps
// the number as stored. The four scenes load after "Loading", in order, and
// the location becomes the active scene. A stored level below 1 is no level
// the game writes: it is rejected with one error and level 1 is played.
TEST_F(LevelBuilderTest, LoadsTheStoredLevelWrappedIntoTheCatalogue)
{
    WriteLevels(3);
    struct Case
    {
        int stored;
        int played;
        int current;
    };
    for (const Case c : {Case{4, 1, 4}, Case{3, 3, 3}, Case{1, 1, 1}, Case{0, 1, 1}, Case{-1, 1, 1}})
    {
        StoreLevel(c.stored);
        StartGame();
        const std::string n = std::to_string(c.played);
        EXPECT_EQ(LoadedSceneNames(),
                  (std::vector<std::string>{"Loading", "Main", "Location_" + n, "Level_" + n,
                                            "Level_" + n + "_Thief"}))
            << "stored " << c.stored;
        EXPECT_EQ(LevelBuilder::CurrentLevel(), c.current);
        ASSERT_NE(LevelBuilder::CurrentLevelData(), nullptr);
        EXPECT_EQ(LevelBuilder::CurrentLevelData()->Scene.ScenePath(),
                  "scenes/Level_" + n + ".scene");
        ASSERT_NE(engine.Scenes().ActiveScene(), nullptr);
        EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Location_" + n);
    }
    EXPECT_TRUE(ks::EventAnalytics::IsInitialized());
    // The two errors come from the stored levels 0 and -1; the wrapped 4 is accepted without one.
    EXPECT_EQ(log.Texts(ks::LogChannel::Error).size(), 2u);
}

// The debug override counts only in a development run.
TEST_F(LevelBuilderTest, DebugOverrideAppliesOnlyInDevelopmentRuns)
{
    WriteLevels(3);
    assets.Write("resources/DebugSettings.asset",
                 R"({"type": "DebugSettings", "fields": {"IsEnable": true, "Index": 0}})");
    // Index counts from zero, so 0 stands for level 1, which differs from the stored level 2 and
    // shows which of the two was used.
    ks::Resources::SetRoot(assets.Path());
    StoreLevel(2);

    StartGame();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 2);
    EXPECT_EQ(LevelBuilder::CurrentLevelData()->Scene.ScenePath(), "scenes/Level_2.scene");

    ks::SetDevelopmentRun(true);
    StartGame();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 1);
    EXPECT_EQ(LevelBuilder::CurrentLevelData()->Scene.ScenePath(), "scenes/Level_1.scene");
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Location_1");
}

// The debug index is not wrapped as a stored level is: index 2 means level 3, which a catalogue of
// two refuses, leaving only the Loading scene and no current level data.
TEST_F(LevelBuilderTest, DebugIndexPastTheCatalogueLoadsNothing)
{
    WriteLevels(2);
    assets.Write("resources/DebugSettings.asset",
                 R"({"type": "DebugSettings", "fields": {"IsEnable": true, "Index": 2}})");
    ks::Resources::SetRoot(assets.Path());
    ks::SetDevelopmentRun(true);
    StartGame();
    EXPECT_EQ(LoadedSceneNames(), std::vector<std::string>{"Loading"});
    EXPECT_EQ(LevelBuilder::CurrentLevelData(), nullptr);
    ASSERT_EQ(log.Texts(ks::LogChannel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(ks::LogChannel::Error)[0],
              "LevelBuilder: level 3 is past the catalogue's 2 levels");
}

// A level scene that fails to load leaves the active scene alone; the scene
// manager's error line is the only report, and it is the load's fault (the
// app ends a run with it). A load that succeeds has none.
TEST_F(LevelBuilderTest, AFailedLoadEndsTheSequence)
{
    WriteLevels(1);
    assets.Write("scenes/Level_1.scene", "{ not json");
    StartGame();
    // The location comes before the level in the load order, yet Loading is still active, so the
    // active scene changes only once the level scene has loaded.
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Loading");
    ASSERT_EQ(log.Texts(ks::LogChannel::Error).size(), 1u);
    EXPECT_EQ(LevelBuilder::LoadFault(), log.Texts(ks::LogChannel::Error)[0]);
    EXPECT_NE(LevelBuilder::LoadFault().find("scenes/Level_1.scene"), std::string::npos);

    // With the scene mended, a second start in the same process must also clear the fault kept
    // from the first.
    assets.Write("scenes/Level_1.scene", R"({"objects": []})");
    StartGame();
    EXPECT_EQ(LevelBuilder::LoadFault(), "");
}

}  // namespace
