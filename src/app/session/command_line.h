// The game binary's command line: one table of flags (app::Flags) that the
// parser reads and --help lists, so the two cannot drift apart. Unknown
// flags and missing or bad values are reported by name, never guessed at.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace app
{

struct Options
{
    bool version = false;
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    bool validate = false;
    bool survey = false;  // measure the levels' difficulty curve and print it
    bool dev = false;
    int frames = -1;  // -1: until the player quits
    int level = -1;
    int levels = -1;  // -1: play on; N: the bot plays N levels, then the run ends
    std::string dataDir;
    std::string screenshot;
    std::string levelSheet;  // non-empty: draw the level sheet to this file and exit
    std::string recordAudio;  // a WAV file: the mixer records to it instead of playing
    std::string demo;         // empty: the game; "rewards", "render" or "actors": that demo scene
    std::string record;       // an input recording of the run is written to it
    std::string replay;       // an input recording to play back headless and check
    // Not a flag: empty is the shipped assets; tests play a broken copy.
    std::string assetsDir;
};

// One flag: its name, the name of its value (empty for a switch, which sets
// a bool), its line in --help and the option it sets. A whole-number option
// takes 0 or more; a text option with words takes only those.
struct Flag
{
    std::string_view name;
    std::string_view value;
    std::string_view help;
    std::variant<bool Options::*, int Options::*, std::string Options::*> sets;
    std::span<const std::string_view> words = {};
};

// Every flag, in the order --help lists them.
std::span<const Flag> Flags();

// The --help text: the usage line, then a line a flag.
std::string Usage();

// False with a one-line reason in error when the command line is wrong.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);

}  // namespace app
