#include "statemachine/log_sink.h"

#include <cstdio>
#include <string>
#include <utility>

namespace Morvane::StateMachine
{
namespace
{

void WriteToStandardError(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// A function-local static, so that machines built during static
// initialisation elsewhere still find a sink.
LogSink& InstalledSink()
{
    static LogSink sink = WriteToStandardError;
    return sink;
}

}  // namespace

void SetLogSink(LogSink sink)
{
    if (sink)
    {
        InstalledSink() = std::move(sink);
    }
    else
    {
        ResetLogSink();
    }
}

const LogSink& GetLogSink()
{
    return InstalledSink();
}

void ResetLogSink()
{
    InstalledSink() = WriteToStandardError;
}

void WriteLogLine(std::string_view line)
{
    // A copy, so that a sink which installs another sink while it writes is
    // not destroyed under its own call.
    const LogSink sink = InstalledSink();
    sink(line);
}

void WriteLogLine(std::initializer_list<std::string_view> pieces)
{
    // One kept buffer for the outermost line; a sink that writes a line of
    // its own while it handles one must not overwrite the text it was given.
    static std::string kept;
    static bool writing = false;
    std::string nested;
    std::string& text = writing ? nested : kept;
    text.clear();
    for (std::string_view piece : pieces)
    {
        text.append(piece);
    }
    const bool outermost = !writing;
    writing = true;
    WriteLogLine(std::string_view(text));
    if (outermost)
    {
        writing = false;
    }
}

}  // namespace Morvane::StateMachine
