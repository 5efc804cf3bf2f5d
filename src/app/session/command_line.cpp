#include "app/session/command_line.h"

#include <charconv>
#include <string_view>

namespace app
{

const char* const USAGE =
    "usage: kickstand [options]\n"
    "  --version          print the version and exit\n"
    "  --help             print this help and exit\n"
    "  --headless         run without a window, at a fixed step\n"
    "  --frames N         stop after N frames\n"
    "  --autoplay         let the bot play the game (or drive the demo)\n"
    "  --level N          store N as the level to play, then start it\n"
    "  --levels N         with --headless --autoplay: play N levels, one line each\n"
    "  --data-dir DIR     keep progress in DIR\n"
    "  --screenshot FILE  render offscreen and write the last frame to FILE (PNG)\n"
    "  --level-sheet FILE draw both stages of every level onto one picture, FILE (PNG)\n"
    "  --record-audio FILE  write what the mixer plays to FILE (WAV) instead of a device\n"
    "  --record FILE      write the run's input, frame by frame, to FILE\n"
    "  --replay FILE      play a recorded run headless and check it plays as recorded\n"
    "  --validate         load every asset and report every fault\n"
    "  --survey           measure every level's difficulty and print the table\n"
    "  --dev              a development run\n"
    "  --demo NAME        play a demo scene instead of the game: rewards, render, actors, props\n";

namespace
{
bool ReadCount(std::string_view flag, const char* text, int& into, std::string& error)
{
    const std::string_view value = text;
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
}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        auto needValue = [&]() -> const char*
        {
            if (!hasValue)
            {
                error = std::string(arg) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--version")
        {
            options.version = true;
        }
        else if (arg == "--help")
        {
            options.help = true;
        }
        else if (arg == "--headless")
        {
            options.headless = true;
        }
        else if (arg == "--autoplay")
        {
            options.autoplay = true;
        }
        else if (arg == "--validate")
        {
            options.validate = true;
        }
        else if (arg == "--survey")
        {
            options.survey = true;
        }
        else if (arg == "--dev")
        {
            options.dev = true;
        }
        else if (arg == "--frames" || arg == "--level" || arg == "--levels")
        {
            int& into = arg == "--frames"  ? options.frames
                        : arg == "--level" ? options.level
                                           : options.levels;
            const char* value = needValue();
            if (value == nullptr || !ReadCount(arg, value, into, error))
            {
                return false;
            }
        }
        else if (arg == "--data-dir" || arg == "--screenshot" || arg == "--record-audio" ||
                 arg == "--level-sheet" || arg == "--record" || arg == "--replay")
        {
            const char* value = needValue();
            if (value == nullptr)
            {
                return false;
            }
            (arg == "--data-dir"       ? options.dataDir
             : arg == "--screenshot"   ? options.screenshot
             : arg == "--level-sheet" ? options.levelSheet
             : arg == "--record"      ? options.record
             : arg == "--replay"      ? options.replay
                                       : options.recordAudio) = value;
        }
        else if (arg == "--demo")
        {
            const char* value = needValue();
            if (value == nullptr)
            {
                return false;
            }
            if (std::string_view(value) != "rewards" && std::string_view(value) != "render" &&
                std::string_view(value) != "actors" && std::string_view(value) != "props")
            {
                error = "--demo knows rewards, render, actors and props, not \"" +
                        std::string(value) + "\"";
                return false;
            }
            options.demo = value;
        }
        else
        {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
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
