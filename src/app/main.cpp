// kickstand: the game binary. Plays in a window by default; the flags below
// serve tools, tests and the autoplay bot.
#include <cstdio>
#include <string_view>

namespace
{
constexpr const char* USAGE =
    "usage: kickstand [options]\n"
    "  --version          print the version and exit\n"
    "  --help             print this help and exit\n"
    "  --headless         run without a window, at a fixed step\n"
    "  --frames N         stop after N frames\n"
    "  --autoplay         let the bot play\n"
    "  --level N          start at level N\n"
    "  --data-dir DIR     keep progress in DIR\n"
    "  --screenshot FILE  render offscreen and write the last frame to FILE (PNG)\n"
    "  --validate         load every asset and report every fault\n"
    "  --dev              a development run\n";
}

// Acts on whichever of --version and --help comes first, so "--help --version" prints only the
// help. Otherwise it ends with the usage and exit code 2.
int main(int argc, char** argv)
{
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
    {
        // The view compares by content; comparing the raw pointers with a literal would compare
        // addresses.
        const std::string_view arg = argv[i];
        if (arg == "--version")
        {
            std::printf("kickstand %s\n", KICKSTAND_VERSION);
            return 0;
        }
        if (arg == "--help")
        {
            std::fputs(USAGE, stdout);
            return 0;
        }
    }
    // Goes to stderr, so a script reading stdout gets only output it asked for.
    std::fputs("kickstand: the game is not playable yet in this build\n", stderr);
    std::fputs(USAGE, stderr);
    return 2;
}
