#include "app/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/debug_log.h"
#include "platform/storage/preference_store.h"

namespace
{

// A headless run of the shipped game for two frames, keeping its progress in
// a folder of the test's own (named after the process too, so test runs of
// several checkouts at once don't share it); returns the stored level afterwards.
int StoredLevelAfterRun(int levelFlag, int storedBefore)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kickstand_run_test_" + std::to_string(::getpid()) + "_" + std::to_string(levelFlag) +
         "_" + std::to_string(storedBefore));
    std::filesystem::remove_all(dir);
    {
        ks::PreferenceStore before(dir);
        before.WriteInt("Level", storedBefore);
    }
    app::Options options;
    options.headless = true;
    options.frames = 2;
    options.level = levelFlag;
    options.dataDir = dir.string();
    {
        ks::LogCapture quiet;
        EXPECT_EQ(app::Run(options), 0);
    }
    ks::PreferenceStore after(dir);
    const int level = after.ReadInt("Level", -100);
    std::filesystem::remove_all(dir);
    return level;
}

TEST(RunTest, LevelFlagStoresTheLevelToStartAtAndItsAbsenceKeepsTheStoredOne)
{
    EXPECT_EQ(StoredLevelAfterRun(3, 7), 3);
    EXPECT_EQ(StoredLevelAfterRun(-1, 7), 7);
}

}  // namespace
