#include "app/session/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/debug_log.h"
#include "platform/storage/preference_store.h"

namespace
{

// What the store answers for a key never written.
constexpr int NOT_STORED = -100;

struct RunCase
{
    int levelFlag = -1;
    int storedLevel = 1;
    bool autoplay = false;
    int frames = 2;
    const char* key = "Level";  // the stored value answered
};

// A headless run of the shipped game, keeping its progress in a folder of the
// test's own (named after the process too, so test runs of several checkouts
// at once don't share it); returns the stored value of the case's key
// afterwards.
int StoredAfterRun(const RunCase& run)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kickstand_run_test_" + std::to_string(::getpid()) + "_" + std::to_string(run.levelFlag) +
         "_" + std::to_string(run.storedLevel) + (run.autoplay ? "_autoplay" : ""));
    std::filesystem::remove_all(dir);
    {
        ks::PreferenceStore before(dir);
        before.WriteInt("Level", run.storedLevel);
    }
    app::Options options;
    options.headless = true;
    options.frames = run.frames;
    options.autoplay = run.autoplay;
    options.level = run.levelFlag;
    options.dataDir = dir.string();
    {
        ks::LogCapture quiet;
        EXPECT_EQ(app::Run(options), 0);
    }
    ks::PreferenceStore after(dir);
    const int value = after.ReadInt(run.key, NOT_STORED);
    std::filesystem::remove_all(dir);
    return value;
}

TEST(RunTest, LevelFlagStoresTheLevelToStartAtAndItsAbsenceKeepsTheStoredOne)
{
    EXPECT_EQ(StoredAfterRun({.levelFlag = 3, .storedLevel = 7}), 3);
    EXPECT_EQ(StoredAfterRun({.levelFlag = -1, .storedLevel = 7}), 7);
}

TEST(RunTest, AutoplayWithoutADemoPlaysTheGame)
{
    // The bot has stolen level 1's bicycle by frame 700: its experience
    // levels the character up. Without the bot the thief stands at his start.
    EXPECT_EQ(StoredAfterRun({.autoplay = true, .frames = 700, .key = "CharacterLevel"}), 2);
    EXPECT_EQ(StoredAfterRun({.autoplay = false, .frames = 700, .key = "CharacterLevel"}),
              NOT_STORED);
}

}  // namespace
