/*
 * Writes through the Debug functions and reads the lines back from a LogCapture, which receives
 * them while it is alive. Captures nest like a stack.
 */
#include "platform/debug_log.h"

#include <gtest/gtest.h>

namespace ks
{
namespace
{

TEST(DebugLog, CaptureRecordsEveryChannelInOrder)
{
    LogCapture capture;
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[1].channel, LogChannel::Warning);
    EXPECT_EQ(capture.Texts(LogChannel::Error), std::vector<std::string>{"three"});
    EXPECT_TRUE(capture.Contains("one"));
    // Contains compares whole lines: "on" is a part of "one" and still does not match.
    EXPECT_FALSE(capture.Contains("on"));
}

TEST(DebugLog, InnerCaptureTakesOverAndHandsBack)
{
    LogCapture outer;
    {
        // The closing brace destroys the inner capture, and that is what hands later lines back to
        // the outer one.
        LogCapture inner;
        Debug::Log("inner line");
        EXPECT_EQ(inner.Count("inner line"), 1);
    }
    Debug::Log("outer line");
    EXPECT_FALSE(outer.Contains("inner line"));
    EXPECT_TRUE(outer.Contains("outer line"));
}

}  // namespace
}  // namespace ks
