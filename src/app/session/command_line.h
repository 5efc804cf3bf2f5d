// The game binary's command line. Unknown flags and missing or bad values
// are reported by name, never guessed at.
#pragma once

#include <string>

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

extern const char* const USAGE;

// False with a one-line reason in error when the command line is wrong.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);

}  // namespace app
