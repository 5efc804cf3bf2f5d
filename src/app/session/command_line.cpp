/*
 * Turns argv into Options by looking each argument up in one table, whose rows hold a pointer to
 * the Options member they set. The type of that member pointer decides how a flag is read: a bool
 * takes no value, an int goes through ReadCount, and a string is checked against the row's word
 * list if it has one. Usage prints the same table. Rules between flags are checked after the loop,
 * so the order of flags on the command line does not matter to them.
 */
#include "app/session/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace app
{

namespace
{

// The --demo row's words view this array, so it must outlive the table.
constexpr std::array<std::string_view, 4> DEMOS = {"rewards", "render", "actors", "props"};

// The parser goes by the type of the member pointer and Usage by the value name, so a bool row
// must keep an empty value name and the other rows need one.
const Flag FLAGS[] = {
    {"--version", "", "print the version and exit", &Options::version},
    {"--help", "", "print this help and exit", &Options::help},
    {"--headless", "", "run without a window, at a fixed step", &Options::headless},
    {"--frames", "N", "stop after N frames", &Options::frames},
    {"--autoplay", "", "let the bot play the game (or drive the demo)", &Options::autoplay},
    {"--level", "N", "store N as the level to play, then start it", &Options::level},
    {"--levels", "N", "with --headless --autoplay: play N levels, one line each", &Options::levels},
    {"--data-dir", "DIR", "keep progress in DIR", &Options::dataDir},
    {"--screenshot", "FILE", "render offscreen and write the last frame to FILE (PNG)",
     &Options::screenshot},
    {"--level-sheet", "FILE", "draw both stages of every level onto one picture, FILE (PNG)",
     &Options::levelSheet},
    {"--record-audio", "FILE", "write what the mixer plays to FILE (WAV) instead of a device",
     &Options::recordAudio},
    {"--record", "FILE", "write the run's input, frame by frame, to FILE", &Options::record},
    {"--replay", "FILE", "play a recorded run headless and check it plays as recorded",
     &Options::replay},
    {"--validate", "", "load every asset and report every fault", &Options::validate},
    {"--survey", "", "measure every level's difficulty and print the table", &Options::survey},
    {"--dev", "", "a development run", &Options::dev},
    {"--demo", "NAME", "play a demo scene instead of the game", &Options::demo, DEMOS},
};

// "rewards, render, actors and props", or with ", " between every two.
std::string Listed(std::span<const std::string_view> words, std::string_view last)
{
    // The separator goes before each word but the first, and last replaces the comma only before
    // the final word. With one word neither is used.
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        text += i == 0 ? "" : i + 1 == words.size() ? last : ", ";
        text += words[i];
    }
    return text;
}

// Accepts only digits that fill the whole value: "5x", an empty value, "-3" and a number too large
// for int are all refused, and into then keeps its old value.
bool ReadCount(std::string_view flag, std::string_view value, int& into, std::string& error)
{
    int parsed = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || end != value.data() + value.size() || parsed < 0)
    {
        error = std::string(flag) + " needs a whole number of 0 or more, not \"" +
                std::string(value) + "\"";
        return false;
    }
    into = parsed;
    return true;
}

// Sets what flag sets from value; false with the reason in error.
bool ReadValue(const Flag& flag, std::string_view value, Options& options, std::string& error)
{
    if (const auto* count = std::get_if<int Options::*>(&flag.sets))
    {
        return ReadCount(flag.name, value, options.*(*count), error);
    }
    // An empty word list means any text is accepted, as for file names.
    if (!flag.words.empty() &&
        std::find(flag.words.begin(), flag.words.end(), value) == flag.words.end())
    {
        error = std::string(flag.name) + " knows " + Listed(flag.words, " and ") + ", not \"" +
                std::string(value) + "\"";
        return false;
    }
    // ParseCommandLine handles switches before calling here and counts returned above, so only a
    // string member is left for std::get.
    options.*std::get<std::string Options::*>(flag.sets) = value;
    return true;
}

}  // namespace

std::span<const Flag> Flags()
{
    return FLAGS;
}

std::string Usage()
{
    std::size_t column = 0;
    for (const Flag& flag : FLAGS)
    {
        // The widest left side is "--record-audio FILE", 14 + 1 + 4 = 19 characters, so each left
        // side is padded to 21 and the help texts line up.
        column = std::max(column, flag.name.size() + 1 + flag.value.size());
    }
    std::string text = "usage: kickstand [options]\n";
    for (const Flag& flag : FLAGS)
    {
        std::string left(flag.name);
        if (!flag.value.empty())
        {
            left += " ";
            left += flag.value;
        }
        left.resize(column + 2, ' ');
        text += "  " + left;
        text += flag.help;
        if (!flag.words.empty())
        {
            text += ": " + Listed(flag.words, ", ");
        }
        text += "\n";
    }
    return text;
}

bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error)
{
    // Starts at 1 because argv[0] is the program's name. On failure, options keeps what earlier
    // arguments set.
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const auto flag =
            std::ranges::find_if(FLAGS, [&](const Flag& known) { return known.name == arg; });
        if (flag == std::end(FLAGS))
        {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (const auto* on = std::get_if<bool Options::*>(&flag->sets))
        {
            options.*(*on) = true;
            continue;
        }
        if (i + 1 >= argc)
        {
            error = std::string(arg) + " needs a value";
            return false;
        }
        if (!ReadValue(*flag, argv[++i], options, error))
        {
            return false;
        }
    }
    // Counts start at -1, so 0 or more means the flag was given; "--levels 0" is held to this rule
    // too.
    if (options.levels >= 0 && (!options.headless || !options.autoplay || !options.demo.empty()))
    {
        error =
            "--levels has the bot play the game headless: it needs --headless and --autoplay "
            "and no --demo";
        return false;
    }
    if (!options.replay.empty() &&
        (options.autoplay || !options.record.empty() || options.level >= 0 ||
         options.levels >= 0 || options.frames >= 0 || !options.demo.empty() ||
         !options.screenshot.empty()))
    {
        error = "--replay plays the recording's own input from its own start: it takes no "
                "--autoplay, --record, --level, --levels, --frames, --demo or --screenshot";
        return false;
    }
    return true;
}

}  // namespace app
