#include "app/session/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/wav_file.h"
#include "platform/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/run_lock.h"
#include "support/asset_folder.h"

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

// A second game on one data directory says so in one line and plays without
// saving, so the first one's progress is not overwritten; it writes no run
// log either (the first one's is in use).
TEST(RunTest, ASecondRunOnOneDataDirectoryPlaysWithoutSaving)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kickstand_run_test_lock_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        ks::PreferenceStore before(dir);
        before.WriteInt("Level", 7);
    }
    {
        const ks::RunLock first(dir);
        ASSERT_TRUE(first.Held());
        app::Options options;
        options.headless = true;
        options.frames = 2;
        options.level = 3;
        options.dataDir = dir.string();
        ks::LogCapture quiet;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(app::Run(options), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("kickstand: another kickstand (process " + std::to_string(::getpid()) +
                           ") is using " + dir.string() + "; this one plays without saving\n"),
                  std::string::npos)
            << err;
    }
    EXPECT_EQ(ks::PreferenceStore(dir).ReadInt("Level", 1), 7);
    EXPECT_FALSE(std::filesystem::exists(dir / "logs" / "run.log"));
    std::filesystem::remove_all(dir);
}

// A game whose level cannot start once showed a blank screen and exited 0:
// it says why in one line and exits 1, and --validate of the same assets
// exits 1 too.
TEST(RunTest, ALevelThatCannotStartEndsTheRunWithItsFault)
{
    struct Case
    {
        const char* file;
        const char* text;  // null: the file is removed
        const char* fault;
    };
    const Case cases[] = {
        {"scenes/Main.scene", nullptr,
         "kickstand: the level cannot start: Scene \"Main\" couldn't be loaded: no file "
         "\"Main.scene\" under assets/\n"},
        {"resources/LevelsSettings.asset", R"({"type": "LevelsSettings", "fields": {"Levels": []}})",
         "kickstand: the level cannot start: LevelBuilder: assets/resources/LevelsSettings.asset: "
         "field \"Levels\": the catalogue is empty\n"},
        {"scenes/levels/Level_1.scene", "{",
         "kickstand: the level cannot start: Scene \"scenes/levels/Level_1.scene\" couldn't be "
         "loaded: assets/scenes/levels/Level_1.scene: does not parse"},
    };
    for (const Case& c : cases)
    {
        ks::testing::AssetFolder assets;
        ks::testing::AssetFolder data;
        std::filesystem::copy(KICKSTAND_ASSETS_DIR, assets.Path(),
                              std::filesystem::copy_options::recursive);
        if (c.text == nullptr)
        {
            std::filesystem::remove(assets.Path() / c.file);
        }
        else
        {
            std::ofstream(assets.Path() / c.file, std::ios::binary | std::ios::trunc) << c.text;
        }
        app::Options options;
        options.headless = true;
        options.frames = 600;
        options.dataDir = data.Path().string();
        options.assetsDir = assets.Path().string();
        ks::LogCapture quiet;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(app::Run(options), 1) << c.file;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.fault), std::string::npos) << c.file << ":\n" << err;

        options.validate = true;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(app::Run(options), 1) << c.file;
        ::testing::internal::GetCapturedStderr();
        EXPECT_NE(::testing::internal::GetCapturedStdout().find(" in " + assets.Path().string()),
                  std::string::npos);
        ks::Resources::SetRoot({});
    }
}

// Outside --dev runs the state machines' debug lines go to the run log in
// the data directory, not to the terminal.
TEST(RunTest, TheDebugLinesOfARunGoToItsRunLog)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kickstand_run_test_log_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::Options options;
    options.headless = true;
    options.frames = 30;
    options.dataDir = dir.string();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app::Run(options), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("CURRENT STATE"), std::string::npos) << out;
    std::ifstream log(dir / "logs" / "run.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CURRENT STATE"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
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

TEST(RunTest, LevelsHasTheBotPlayThatManyLevelsAndTallyThem)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kickstand_run_test_levels_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 2;
    options.dataDir = dir.string();
    ::testing::internal::CaptureStdout();
    const int code = app::Run(options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    // One line per level, starting from the fresh progress, then the tally;
    // nothing of the game's own log in between.
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', from))
    {
        lines.push_back(out.substr(from, end - from));
        from = end + 1;
    }
    ASSERT_EQ(lines.size(), 3u) << out;
    EXPECT_TRUE(lines[0].starts_with("level 1: thief stole in ")) << lines[0];
    EXPECT_NE(lines[0].find(", runner got away in "), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("level 2: thief stole in ")) << lines[1];
    EXPECT_EQ(lines[2], "won 2 of 2 levels");
    {
        ks::PreferenceStore after(dir);
        EXPECT_EQ(after.ReadInt("Level", NOT_STORED), 3);
    }
    std::filesystem::remove_all(dir);
}

// kickstand --headless --autoplay --frames 2400 --record-audio FILE: forty
// seconds of the bot's play, theft, ride and all, written as the mixer played it.
TEST(RunTest, RecordAudioWritesWhatTheMixerPlayedForTheWholeRun)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kickstand_record_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.frames = 2400;
    options.dataDir = (dir / "data").string();
    options.recordAudio = (dir / "out.wav").string();
    {
        ks::LogCapture quiet;
        EXPECT_EQ(app::Run(options), 0);
    }
    std::string error;
    const std::optional<ks::WavData> wav = ks::ReadWav(options.recordAudio, error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->samples.size(), 40u * 44100u * 2u);
    // Every second of it sounds: the tune throughout, the ride's own above it.
    for (std::size_t second = 0; second < 40; ++second)
    {
        double energy = 0.0;
        for (std::size_t i = second * 88200; i < (second + 1) * 88200; ++i)
        {
            energy += static_cast<double>(wav->samples[i]) * wav->samples[i];
        }
        EXPECT_GT(std::sqrt(energy / 88200.0), 0.01) << "second " << second;
    }

    options.recordAudio = (dir / "no" / "such" / "out.wav").string();
    options.frames = 1;
    EXPECT_EQ(app::Run(options), 1) << "a recording that cannot be made is a failed run";
    std::filesystem::remove_all(dir);
}

}  // namespace
