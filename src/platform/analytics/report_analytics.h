// ReportAnalytics: the stand-in of the SDK that receives the game's level
// reports. It records them as JSON lines in "analytics.jsonl" inside the data directory
// the app gives it, one object per line, appended and never rewritten:
//
//     {"event":"level_start","level":"4"}
//     {"event":"level_finish","level":"4","win":true,"score":0}
//
// A report may carry further whole-number properties, written after the
// standard ones ({"event":"level_start","level":"4","level_count":9,...}).
//
//     ks::ReportAnalytics::SetDataDirectory(dataDir);   // the app, at start-up,
//     ks::ReportAnalytics::Initialize();                // before any level
//     ks::ReportAnalytics::ReportLevelStart("4");
//
// Reports made before Initialize are dropped with one warning (a real SDK
// ignores them too). Without a data directory reports are kept in memory
// only. A line that cannot be written gives one error naming the file and the
// reason; the same failure is not reported again until a write succeeds.
// Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks
{

class ReportAnalytics
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Where the file goes; empty keeps reports in memory. Resets the
    // initialisation, so each run (and each test) starts uninitialised.
    static void SetDataDirectory(std::filesystem::path directory);
    static void Initialize();
    static bool IsInitialized();

    // Further properties of a report: name and value, in order.
    using Properties = std::vector<std::pair<std::string, int>>;

    static void ReportLevelStart(std::string_view level, const Properties& properties = {});
    static void ReportLevelFinish(std::string_view level, bool win, int score,
                                  const Properties& properties = {});

    // The file reports are appended to; empty without a data directory.
    static std::filesystem::path FilePath();
    // Lines recorded since the data directory was set, written or not.
    static int ReportCount();

private:
    static void Record(const std::string& line);
};

}  // namespace ks
