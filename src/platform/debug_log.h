// The debug log: plain lines on three channels (log, warning, error).
//
// Game code writes with Debug::Log / LogWarning / LogError. Lines go to the
// console (log to standard output, warnings and errors to standard error)
// unless a LogCapture is alive, which records every line instead; tests use
// that to assert the exact lines the game defines.
//
//     ks::LogCapture capture;
//     ks::Debug::Log("CURRENT STATE Game");
//     EXPECT_TRUE(capture.Contains("CURRENT STATE Game"));
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ks
{

enum class LogChannel
{
    Log,
    Warning,
    Error,
};

struct LogLine
{
    LogChannel channel = LogChannel::Log;
    std::string text;
};

namespace Debug
{
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void Write(LogChannel channel, std::string_view text);
// Error lines written so far in this process, captured or not; a run that
// keeps a bug report watches it.
std::uint64_t ErrorLinesWritten();
// While a file is set, every line goes to it and the console gets only the
// warnings and errors: a player's terminal is no place for the state
// machines' debug lines (the app sets its run log outside development runs).
// Null gives the console everything again. The caller keeps the file open
// while it is set. A LogCapture still records instead of both.
void SetLogFile(std::FILE* file);
}  // namespace Debug

// Records every line written while it lives. Captures nest: the innermost one
// records; when it ends, the enclosing one records again.
class LogCapture
{
public:
    struct Options
    {
        bool echo = false;  // also write the lines to the console
    };

    LogCapture();
    explicit LogCapture(Options options);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    // The texts of one channel, in the order written.
    std::vector<std::string> Texts(LogChannel channel) const;
    // True when some line of any channel equals text exactly.
    bool Contains(std::string_view text) const;
    // How many lines of any channel equal text exactly.
    int Count(std::string_view text) const;
    // Forgets the lines but keeps their room: a capture emptied every frame
    // records the next frame's lines without new heap room once it has held
    // as many lines, as long, before.
    void Clear();

private:
    friend void Debug::Write(LogChannel, std::string_view);

    void Record(LogChannel channel, std::string_view text);

    Options options;
    LogCapture* outer = nullptr;
    std::vector<LogLine> lines;
    std::vector<std::string> spareTexts;  // the room of cleared lines' texts
};

}  // namespace ks
