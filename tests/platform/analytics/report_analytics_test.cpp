/*
 * Drives the analytics writer through its static interface and reads back the file it appends to,
 * comparing whole JSON lines. The working order is SetDataDirectory, then Initialize, then
 * reports; reports made before Initialize are dropped. The directory is static state shared
 * between tests, so the fixture clears it on the way out. A log capture next to the folder shows
 * how often trouble is reported.
 */
#include "platform/analytics/report_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "support/asset_folder.h"

namespace
{

class ReportAnalyticsTest : public ::testing::Test
{
protected:
    // A destructor body runs before the members are destroyed, so the static directory stops
    // pointing at the folder while that folder still exists.
    ~ReportAnalyticsTest() override { ks::ReportAnalytics::SetDataDirectory({}); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        // If the file was never created the stream fails to open and the loop ends at once. The
        // result is then an empty list, which the test of dropped reports relies on.
        std::ifstream in(folder.Path() / ks::ReportAnalytics::FILE_NAME);
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    ks::testing::AssetFolder folder;
    ks::LogCapture log;
};

TEST_F(ReportAnalyticsTest, FurtherPropertiesFollowTheStandardKeysInTheirOrder)
{
    ks::ReportAnalytics::SetDataDirectory(folder.Path());
    ks::ReportAnalytics::Initialize();
    ks::ReportAnalytics::ReportLevelStart("3", {{"zeta", 1}, {"alpha", -2}});
    ks::ReportAnalytics::ReportLevelFinish("3", true, 0, {{"lose_streak", 0}});
    // The score is written before win although the call passes win first. Extra properties keep
    // the order given: zeta stays ahead of alpha, so they must not pass through a sorted map.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"event":"level_start","level":"3","zeta":1,"alpha":-2})",
                           R"({"event":"level_finish","level":"3","score":0,"win":true,"lose_streak":0})"}));
}

TEST_F(ReportAnalyticsTest, AppendsOneJsonLinePerReport)
{
    ks::ReportAnalytics::SetDataDirectory(folder.Path());
    ks::ReportAnalytics::Initialize();
    ks::ReportAnalytics::ReportLevelStart("7");
    ks::ReportAnalytics::ReportLevelFinish("7", false, 0);
    ks::ReportAnalytics::ReportLevelFinish("8", true, 12);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"event":"level_start","level":"7"})",
                           R"({"event":"level_finish","level":"7","score":0,"win":false})",
                           R"({"event":"level_finish","level":"8","score":12,"win":true})"}));
    // A later run appends to what is there.
    ks::ReportAnalytics::SetDataDirectory(folder.Path());
    ks::ReportAnalytics::Initialize();
    ks::ReportAnalytics::ReportLevelStart("9");
    // Three lines from before plus this one make 4; opening the file with truncation would leave
    // 1.
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ReportAnalyticsTest, ReportsBeforeInitialisingAreDroppedWithOneWarning)
{
    ks::ReportAnalytics::SetDataDirectory(folder.Path());
    ks::ReportAnalytics::ReportLevelStart("1");
    ks::ReportAnalytics::ReportLevelStart("2");
    EXPECT_TRUE(Lines().empty());
    // Dropped reports are not counted, unlike reports whose write fails, which are.
    EXPECT_EQ(ks::ReportAnalytics::ReportCount(), 0);
    EXPECT_EQ(log.Texts(ks::LogChannel::Warning).size(), 1u);
}

// A data directory that cannot hold the file: one error for a run of
// failures, the game goes on, and writing resumes once the place is fixed.
TEST_F(ReportAnalyticsTest, WriteFailureIsReportedOnce)
{
    const std::filesystem::path blocked = folder.Path() / "blocked";
    // The temporary stream closes at the end of this statement, so a plain file holds the name
    // before the writer tries to use it as a directory.
    std::ofstream(blocked) << "a file where the directory should be";
    ks::ReportAnalytics::SetDataDirectory(blocked);
    ks::ReportAnalytics::Initialize();
    for (int i = 0; i < 3; ++i)
    {
        ks::ReportAnalytics::ReportLevelStart("1");
    }
    const std::vector<std::string> errors = log.Texts(ks::LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(ks::ReportAnalytics::FilePath().string()), std::string::npos)
        << errors[0];
    EXPECT_EQ(ks::ReportAnalytics::ReportCount(), 3);

    // With the name free again the writer has to create the directory itself; nothing in the test
    // does it.
    std::filesystem::remove(blocked);
    ks::ReportAnalytics::ReportLevelStart("2");
    EXPECT_EQ(log.Texts(ks::LogChannel::Error).size(), 1u);
    std::ifstream in(blocked / ks::ReportAnalytics::FILE_NAME);
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    // The first line is level 2, so the three failed reports were not kept back and written later.
    EXPECT_EQ(line, R"({"event":"level_start","level":"2"})");
}

}  // namespace
