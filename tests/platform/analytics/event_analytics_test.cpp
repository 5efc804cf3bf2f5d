/*
 * These tests write level events through a static analytics class and read the resulting file back
 * as lines. The class keeps its directory and counters between calls, so each test first points it
 * at its own temporary folder and then initialises it, except where the lack of initialising is
 * the subject. A log capture beside the folder shows which warnings and errors were raised.
 */
#include "platform/analytics/event_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "support/asset_folder.h"

namespace
{

class EventAnalyticsTest : public ::testing::Test
{
protected:
    // Clears the static directory while the folder member still exists, since members are
    // destroyed after this body; the next test then starts without this one's path.
    ~EventAnalyticsTest() override { ks::EventAnalytics::SetDataDirectory({}); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        // A file that was never created just fails to open, and the result is an empty list.
        std::ifstream in(folder.Path() / ks::EventAnalytics::FILE_NAME);
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    ks::testing::AssetFolder folder;
    ks::LogCapture log;
};

TEST_F(EventAnalyticsTest, AppendsOneJsonLinePerReport)
{
    ks::EventAnalytics::SetDataDirectory(folder.Path());
    ks::EventAnalytics::Initialize();
    ks::EventAnalytics::ReportLevelStart("7");
    ks::EventAnalytics::ReportLevelFinish("7", false, 0);
    ks::EventAnalytics::ReportLevelFinish("8", true, 12);
    // Whole lines are compared, so the key order counts too: score is written before win although
    // the call passes win first.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"event":"level_start","level":"7"})",
                           R"({"event":"level_finish","level":"7","score":0,"win":false})",
                           R"({"event":"level_finish","level":"8","score":12,"win":true})"}));
    // A later run appends to what is there.
    ks::EventAnalytics::SetDataDirectory(folder.Path());
    ks::EventAnalytics::Initialize();
    ks::EventAnalytics::ReportLevelStart("9");
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventAnalyticsTest, ReportsBeforeInitialisingAreDroppedWithOneWarning)
{
    ks::EventAnalytics::SetDataDirectory(folder.Path());
    ks::EventAnalytics::ReportLevelStart("1");
    ks::EventAnalytics::ReportLevelStart("2");
    EXPECT_TRUE(Lines().empty());
    // Dropped reports are not counted, unlike those that fail while being written.
    EXPECT_EQ(ks::EventAnalytics::ReportCount(), 0);
    EXPECT_EQ(log.Texts(ks::LogChannel::Warning).size(), 1u);
}

// A data directory that cannot hold the file: one error for a run of
// failures, the game goes on, and writing resumes once the place is fixed.
TEST_F(EventAnalyticsTest, WriteFailureIsReportedOnce)
{
    const std::filesystem::path blocked = folder.Path() / "blocked";
    // The temporary stream closes at the end of the statement and leaves an ordinary file where a
    // directory is needed.
    std::ofstream(blocked) << "a file where the directory should be";
    ks::EventAnalytics::SetDataDirectory(blocked);
    ks::EventAnalytics::Initialize();
    for (int i = 0; i < 3; ++i)
    {
        ks::EventAnalytics::ReportLevelStart("1");
    }
    const std::vector<std::string> errors = log.Texts(ks::LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(ks::EventAnalytics::FilePath().string()), std::string::npos)
        << errors[0];
    EXPECT_EQ(ks::EventAnalytics::ReportCount(), 3);

    std::filesystem::remove(blocked);
    ks::EventAnalytics::ReportLevelStart("2");
    EXPECT_EQ(log.Texts(ks::LogChannel::Error).size(), 1u);
    std::ifstream in(blocked / ks::EventAnalytics::FILE_NAME);
    std::string line;
    // The first line is level 2, so the three failed reports are lost, not held back and written
    // later.
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, R"({"event":"level_start","level":"2"})");
}

}  // namespace
