/*
 * Turns level reports into JSON lines and appends them to a file, with one shared state behind the
 * static methods. The two Report methods build a line and pass it to Record, which drops it,
 * counts it, or counts and writes it. Setting the directory must come before Initialize, because
 * it replaces the whole state and later reports are dropped until Initialize runs again.
 */
#include "platform/analytics/report_analytics.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/debug_log.h"

namespace ks
{

namespace
{

struct ReportState
{
    std::filesystem::path directory;
    bool initialized = false;
    bool warnedUninitialized = false;
    std::string lastFailure;  // the failure already reported, until a write succeeds
    int reports = 0;
};

ReportState& State()
{
    static ReportState state;
    return state;
}

}  // namespace

void ReportAnalytics::SetDataDirectory(std::filesystem::path directory)
{
    // The fresh state also clears the count, the one-time warning and the remembered failure.
    State() = ReportState();
    State().directory = std::move(directory);
}

void ReportAnalytics::Initialize()
{
    State().initialized = true;
}

bool ReportAnalytics::IsInitialized()
{
    return State().initialized;
}

std::filesystem::path ReportAnalytics::FilePath()
{
    const ReportState& state = State();
    return state.directory.empty() ? std::filesystem::path() : state.directory / FILE_NAME;
}

int ReportAnalytics::ReportCount()
{
    return State().reports;
}

namespace
{

// The standard keys first, in the order the reports have always had them
// (by name), then the further properties in the order given.
std::string Line(nlohmann::ordered_json line, const ReportAnalytics::Properties& properties)
{
    for (const auto& [name, value] : properties)
    {
        // A property named like a standard key, such as "score", replaces that value in place and
        // adds no second key.
        line[name] = value;
    }
    // Without an indent, dump gives a single line and escapes newlines inside strings, so one
    // report stays one line.
    return line.dump();
}

}  // namespace

void ReportAnalytics::ReportLevelStart(std::string_view level, const Properties& properties)
{
    Record(Line({{"event", "level_start"}, {"level", level}}, properties));
}

void ReportAnalytics::ReportLevelFinish(std::string_view level, bool win, int score,
                                        const Properties& properties)
{
    Record(Line({{"event", "level_finish"}, {"level", level}, {"score", score}, {"win", win}},
                properties));
}

void ReportAnalytics::Record(const std::string& line)
{
    ReportState& state = State();
    if (!state.initialized)
    {
        if (!state.warnedUninitialized)
        {
            Debug::LogWarning("Analytics: a report before the SDK was initialised is dropped");
            state.warnedUninitialized = true;
        }
        return;
    }
    // Counted before the directory and write checks, so lines kept in memory or lost count too.
    ++state.reports;
    if (state.directory.empty())
    {
        return;
    }
    const std::filesystem::path path = FilePath();
    std::string failure;
    {
        std::error_code ignored;
        // An error here needs no handling, as the open below then fails and supplies the reason.
        std::filesystem::create_directories(state.directory, ignored);
        // Cleared so that a value left by an earlier call is not reported as the reason.
        errno = 0;
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out)
        {
            out << line << '\n';
            // Forces buffered text out now, so a failed write shows in the stream test below.
            out.flush();
        }
        if (!out)
        {
            failure = errno != 0 ? std::strerror(errno) : "the write failed";
        }
    }
    if (failure.empty())
    {
        state.lastFailure.clear();
        return;
    }
    if (failure != state.lastFailure)
    {
        Debug::LogError("Analytics: cannot write " + path.string() + ": " + failure +
                        "; the report is lost");
        state.lastFailure = failure;
    }
}

}  // namespace ks
