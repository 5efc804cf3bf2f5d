/*
 * Tests the command-line parser from two sides: fixed command lines are checked against the
 * options they must set or the error they must give, and the help text is checked against the flag
 * table. Command lines go through Parse, which supplies the program name, and a new Options is
 * declared for each one so that no earlier value can pass for a parsed one. The help test walks
 * Usage() and Flags() by the same index, so both have to keep the same order.
 */
#include "app/session/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app
{
namespace
{

bool Parse(std::vector<const char*> args, Options& options, std::string& error)
{
    // The parser gets its arguments as main does, with the program's name first. args is a copy,
    // so the insert leaves the caller's list alone.
    args.insert(args.begin(), "kickstand");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLineTest, ReadsEveryFlagWithItsValue)
{
    Options o;
    std::string error;
    // --levels and --replay are absent because they refuse some of these flags: --levels allows no
    // --demo, and --replay none of --autoplay, --level, --frames, --record and --demo.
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

    // --data-dir is accepted beside --replay, unlike the flags that would change the input or the
    // start.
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
    // -1 can't come from the command line, where numbers are 0 or more, so it marks the flag as
    // not given.
    EXPECT_EQ(none.levels, -1) << "without the flag the run is not counted in levels";
}

TEST(CommandLineTest, BadCommandLinesAreNamedNotGuessed)
{
    // Each error is compared whole. "2x" shows that a number followed by other characters is
    // refused, not read as 2.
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
        // --autoplay takes no value. The others get one they would accept, and --demo a scene it
        // knows, so that the clash with --replay is the only fault left to report.
        if (std::string_view(other) != "--autoplay")
        {
            args.push_back(std::string_view(other) == "--demo" ? "props" : "3");
        }
        EXPECT_FALSE(Parse(args, o, error)) << other;
        EXPECT_TRUE(error.starts_with("--replay plays the recording's own input")) << error;
    }
}

// --help lists every flag the parser takes, with its value, and the parser
// takes every flag --help lists, setting the option it names.
TEST(CommandLineTest, HelpListsEveryFlagAndEveryListedFlagIsTaken)
{
    const std::string usage = Usage();
    ASSERT_TRUE(usage.starts_with("usage: kickstand [options]\n"));
    std::vector<std::string_view> listed;
    // For a line starting "  --dev  " the name begins at 2 and the next space is at 7, which gives
    // the five characters of "--dev". Each line needs its line break: without one, end + 1 wraps
    // to 0 and the walk lands on the usage line, where the assertion stops it.
    for (std::size_t at = usage.find('\n') + 1; at < usage.size();)
    {
        const std::size_t end = usage.find('\n', at);
        const std::string_view line = std::string_view(usage).substr(at, end - at);
        ASSERT_TRUE(line.starts_with("  --")) << line;
        listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        at = end + 1;
    }
    // Stops here on a mismatch, since the loop below uses an index into listed for Flags() too.
    ASSERT_EQ(listed.size(), Flags().size());
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        const Flag& flag = Flags()[i];
        SCOPED_TRACE(std::string(flag.name));
        EXPECT_EQ(listed[i], flag.name);
        const std::string shown =
            std::string(flag.name) + (flag.value.empty() ? "" : " " + std::string(flag.value));
        // The two spaces after the flag keep --level from being found in the line of --levels.
        EXPECT_NE(usage.find("  " + shown + "  "), std::string::npos) << usage;
        EXPECT_NE(usage.find(flag.help), std::string::npos);

        // Some flags want others beside them; each is still read and set.
        Options o;
        std::string error;
        std::vector<const char*> args = {flag.name.data()};
        // The type of member that sets points to decides which value to pass. Parse's result is
        // ignored: --levels 7 alone is refused, yet o.levels must be 7, so the parser has to store
        // a value before it checks how the flags combine.
        if (std::holds_alternative<bool Options::*>(flag.sets))
        {
            Parse(args, o, error);
            EXPECT_TRUE(o.*std::get<bool Options::*>(flag.sets));
        }
        else if (std::holds_alternative<int Options::*>(flag.sets))
        {
            args.push_back("7");
            Parse(args, o, error);
            EXPECT_EQ(o.*std::get<int Options::*>(flag.sets), 7) << error;
        }
        else
        {
            // A flag with a fixed list of words gets the last of them, any other a free text.
            // value has to outlive the call because args holds only a pointer to its characters.
            const std::string value(flag.words.empty() ? "some.file" : flag.words.back());
            args.push_back(value.c_str());
            Parse(args, o, error);
            EXPECT_EQ(o.*std::get<std::string Options::*>(flag.sets), value) << error;
        }
    }
    EXPECT_NE(
        usage.find(" play a demo scene instead of the game: rewards, render, actors, props\n"),
        std::string::npos)
        << usage;
}

}  // namespace
}  // namespace app
