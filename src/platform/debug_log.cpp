/*
 * Carries each line from Debug::Write to where it belongs: the innermost living LogCapture, or
 * else the log file and console. Captures form a stack linked through outer with activeCapture as
 * its top, so they must end in reverse order of construction. A capture with echo on also passes
 * its lines down the console path, log file included. The text buffers of cleared lines move
 * between lines and spareTexts instead of being freed.
 */
#include "platform/debug_log.h"

#include <atomic>

#include <algorithm>
#include <cstdio>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace ks
{
namespace
{
// The log is written from the frame thread only; the preference store's
// writer thread reports through the frame thread as well.
LogCapture* activeCapture = nullptr;
std::FILE* logFile = nullptr;

void WriteToConsole(LogChannel channel, std::string_view text)
{
    if (logFile != nullptr)
    {
        std::fwrite(text.data(), 1, text.size(), logFile);
        std::fputc('\n', logFile);
        if (channel == LogChannel::Log)
        {
            return;
        }
        // Plain lines stay in the stdio buffer, but a warning or error is pushed out at once, so
        // it and the lines before it are not lost if the process then dies.
        std::fflush(logFile);
    }
#ifdef __EMSCRIPTEN__
    // The browser's console keeps the three apart (a test that watches for
    // errors sees only errors).
    const int flags = channel == LogChannel::Error     ? EM_LOG_CONSOLE | EM_LOG_ERROR
                      : channel == LogChannel::Warning ? EM_LOG_CONSOLE | EM_LOG_WARN
                                                       : EM_LOG_CONSOLE;
    // text need not end in a null character, so the precision bounds the read.
    emscripten_log(flags, "%.*s", static_cast<int>(text.size()), text.data());
#else
    std::FILE* stream = channel == LogChannel::Log ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    if (channel != LogChannel::Log)
    {
        std::fflush(stream);
    }
#endif
}
}  // namespace

namespace Debug
{
namespace
{
std::atomic<std::uint64_t> errorLines{0};
}

std::uint64_t ErrorLinesWritten()
{
    return errorLines;
}

void Log(std::string_view text)
{
    Write(LogChannel::Log, text);
}
void LogWarning(std::string_view text)
{
    Write(LogChannel::Warning, text);
}
void LogError(std::string_view text)
{
    Write(LogChannel::Error, text);
}

void SetLogFile(std::FILE* file)
{
    // Plain lines may still sit in the old file's buffer. This touches the old handle, so the
    // caller closes it only after this call.
    if (logFile != nullptr)
    {
        std::fflush(logFile);
    }
    logFile = file;
}

void Write(LogChannel channel, std::string_view text)
{
    if (channel == LogChannel::Error)
    {
        ++errorLines;
    }
    if (activeCapture == nullptr)
    {
        WriteToConsole(channel, text);
        return;
    }
    activeCapture->Record(channel, text);
    if (activeCapture->options.echo)
    {
        WriteToConsole(channel, text);
    }
}
}  // namespace Debug

LogCapture::LogCapture() : LogCapture(Options{})
{
}

// outer takes the previous top here, before the body overwrites activeCapture.
LogCapture::LogCapture(Options captureOptions) : options(captureOptions), outer(activeCapture)
{
    activeCapture = this;
}

LogCapture::~LogCapture()
{
    activeCapture = outer;
}

void LogCapture::Clear()
{
    for (LogLine& line : lines)
    {
        spareTexts.push_back(std::move(line.text));
    }
    lines.clear();
}

void LogCapture::Record(LogChannel channel, std::string_view text)
{
    // A new text gets some room to spare, so that a longer line later
    // recorded into it still fits.
    constexpr std::size_t SPARE_ROOM = 64;
    LogLine& line = lines.emplace_back();
    line.channel = channel;
    if (spareTexts.empty())
    {
        // A 20-character text reserves 64, a 100-character one 100.
        line.text.reserve(std::max(text.size(), SPARE_ROOM));
    }
    else
    {
        // The spare still holds its old text; assign below overwrites it and needs new room only
        // when the new text exceeds its capacity.
        line.text = std::move(spareTexts.back());
        spareTexts.pop_back();
    }
    line.text.assign(text);
}

std::vector<std::string> LogCapture::Texts(LogChannel channel) const
{
    std::vector<std::string> texts;
    for (const LogLine& line : lines)
    {
        if (line.channel == channel)
        {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(std::string_view text) const
{
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const
{
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [text](const LogLine& line) { return line.text == text; }));
}

}  // namespace ks
