#include "statemachine/log_sink.h"

#include <cstdio>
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

}  // namespace Morvane::StateMachine
