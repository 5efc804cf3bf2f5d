/*
 * Checks the replaceable sink that log lines pass through: the default writes to standard error,
 * an installed one takes its place until it is reset or emptied. Sinks here append to vectors
 * local to a test, so none may be called once the test body has ended; the fixture's reset drops
 * them.
 */
#include "statemachine/log_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Morvane::StateMachine
{
namespace
{

// Every test leaves the default sink behind, whatever it installed.
class LogSinkTest : public ::testing::Test
{
protected:
    void TearDown() override { ResetLogSink(); }
};

TEST_F(LogSinkTest, DefaultSinkWritesPlainLinesToStandardError)
{
    ResetLogSink();
    ::testing::internal::CaptureStderr();
    WriteLogLine("CURRENT STATE Game");
    WriteLogLine("second");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "CURRENT STATE Game\nsecond\n");
}

TEST_F(LogSinkTest, InstalledSinkReceivesEveryLineUntilReset)
{
    std::vector<std::string> lines;
    SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    WriteLogLine("one");
    // Calling the fetched sink directly must reach the same target as WriteLogLine.
    GetLogSink()("two");
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));

    ResetLogSink();
    ::testing::internal::CaptureStderr();
    WriteLogLine("three");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "three\n");
    // The count stays at two, so the line after the reset went to standard error alone.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(LogSinkTest, EmptySinkRestoresTheDefault)
{
    std::vector<std::string> lines;
    SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    SetLogSink(nullptr);
    ::testing::internal::CaptureStderr();
    WriteLogLine("after");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
    EXPECT_TRUE(lines.empty());
}

TEST_F(LogSinkTest, SinkMayReplaceItselfWhileWriting)
{
    std::vector<std::string> lines;
    std::string captured = "kept alive";
    // Line "a" runs the first sink, which installs the second and then still uses its own captured
    // string; "b" meets only the second.
    SetLogSink(
        [&lines, captured](std::string_view line)
        {
            SetLogSink([&lines](std::string_view next)
                       { lines.push_back("second: " + std::string(next)); });
            // Still running after the replacement: its captures must be intact.
            lines.push_back(captured + ": " + std::string(line));
        });
    WriteLogLine("a");
    WriteLogLine("b");
    EXPECT_EQ(lines, (std::vector<std::string>{"kept alive: a", "second: b"}));
}

TEST_F(LogSinkTest, JoinedLinesKeepTheirTextWhenTheSinkWritesOneOfItsOwn)
{
    std::vector<std::string> lines;
    SetLogSink(
        [&lines](std::string_view line)
        {
            // The nested line starts with "seen: ", so it fails this test and the recursion ends
            // after one level.
            if (line.starts_with("CURRENT STATE"))
            {
                WriteLogLine({"seen: ", "a longer line written from inside the sink"});
            }
            // Stored after the nested write, so this fails if joining the longer text overwrote
            // the storage that line views.
            lines.emplace_back(line);
        });
    WriteLogLine({"CURRENT STATE ", "Game"});
    WriteLogLine({"CURRENT STATE ", "Run"});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "seen: a longer line written from inside the sink", "CURRENT STATE Game",
                         "seen: a longer line written from inside the sink", "CURRENT STATE Run"}));
}

}  // namespace
}  // namespace Morvane::StateMachine
