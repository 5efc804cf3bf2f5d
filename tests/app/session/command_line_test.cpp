#include "app/session/command_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace app
{
namespace
{

bool Parse(std::vector<const char*> args, Options& options, std::string& error)
{
    args.insert(args.begin(), "kickstand");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLineTest, ReadsEveryFlagWithItsValue)
{
    Options o;
    std::string error;
    ASSERT_TRUE(
        Parse({"--headless", "--frames", "120", "--screenshot", "out.png", "--level", "3",
               "--data-dir", "/tmp/d", "--autoplay", "--dev", "--validate", "--demo", "rewards",
               "--record-audio", "out.wav", "--record", "run.replay"},
              o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.autoplay && o.dev && o.validate);
    EXPECT_EQ(o.demo, "rewards");
    EXPECT_EQ(o.recordAudio, "out.wav");
    EXPECT_EQ(o.record, "run.replay");
    EXPECT_FALSE(o.version || o.help);

    Options replay;
    ASSERT_TRUE(Parse({"--replay", "bug.replay", "--data-dir", "/tmp/d"}, replay, error)) << error;
    EXPECT_EQ(replay.replay, "bug.replay");
}

TEST(CommandLineTest, LevelsCountsTheLevelsTheBotPlaysHeadless)
{
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--autoplay", "--levels", "12"}, o, error)) << error;
    EXPECT_EQ(o.levels, 12);
    Options none;
    ASSERT_TRUE(Parse({"--headless"}, none, error)) << error;
    EXPECT_EQ(none.levels, -1) << "without the flag the run is not counted in levels";
}

TEST(CommandLineTest, BadCommandLinesAreNamedNotGuessed)
{
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of 0 or more, not \"ten\""},
        {{"--frames", "-5"}, "--frames needs a whole number of 0 or more, not \"-5\""},
        {{"--level", "2x"}, "--level needs a whole number of 0 or more, not \"2x\""},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--record-audio"}, "--record-audio needs a value"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--demo", "coins"}, "--demo knows rewards, render, actors and props, not \"coins\""},
        {{"--levels", "many"}, "--levels needs a whole number of 0 or more, not \"many\""},
        {{"--levels", "3", "--autoplay"},
         "--levels has the bot play the game headless: it needs --headless and --autoplay and "
         "no --demo"},
        {{"--levels", "3", "--headless"},
         "--levels has the bot play the game headless: it needs --headless and --autoplay and "
         "no --demo"},
        {{"--record"}, "--record needs a value"},
        {{"--replay"}, "--replay needs a value"},
    };
    for (const auto& [args, message] : cases)
    {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error));
        EXPECT_EQ(error, message);
    }
    // A replay brings its own input and start.
    for (const char* other : {"--autoplay", "--level", "--frames", "--record", "--demo"})
    {
        Options o;
        std::string error;
        std::vector<const char*> args = {"--replay", "run.replay", other};
        if (std::string_view(other) != "--autoplay")
        {
            args.push_back(std::string_view(other) == "--demo" ? "props" : "3");
        }
        EXPECT_FALSE(Parse(args, o, error)) << other;
        EXPECT_TRUE(error.starts_with("--replay plays the recording's own input")) << error;
    }
}

}  // namespace
}  // namespace app
