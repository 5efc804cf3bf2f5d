/*
 * Checks that lines sent through Debug's static calls reach a LogCapture simply because it is
 * alive, so each test declares its capture before it logs. Captures nest by scope: the newest one
 * receives the lines until it is destroyed. Channel, text and order are checked, also after a
 * capture has been emptied and used again.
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
    // Contains compares whole lines: "on" is part of "one" and is still not found.
    EXPECT_FALSE(capture.Contains("on"));
}

TEST(DebugLog, InnerCaptureTakesOverAndHandsBack)
{
    LogCapture outer;
    {
        LogCapture inner;
        Debug::Log("inner line");
        EXPECT_EQ(inner.Count("inner line"), 1);
    }
    Debug::Log("outer line");
    EXPECT_FALSE(outer.Contains("inner line"));
    EXPECT_TRUE(outer.Contains("outer line"));
}

TEST(DebugLog, ClearedCaptureRecordsNewLinesWhole)
{
    // Lines recorded after a clear take the room of earlier ones: each must
    // read as written, whether longer or shorter than the one it replaces.
    LogCapture capture;
    Debug::Log("a short one");
    Debug::LogWarning(std::string(100, 'x'));
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    const std::string longer(80, 'y');
    // Here 80 characters follow where 11 stood, then one where 100 stood; the third line has no
    // earlier one to replace.
    Debug::LogError(longer);
    Debug::Log("b");
    Debug::Log("third, past the cleared lines");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].channel, LogChannel::Error);
    EXPECT_EQ(capture.Lines()[0].text, longer);
    EXPECT_EQ(capture.Lines()[1].channel, LogChannel::Log);
    EXPECT_EQ(capture.Lines()[1].text, "b");
    EXPECT_EQ(capture.Lines()[2].text, "third, past the cleared lines");
    EXPECT_FALSE(capture.Contains("a short one"));
}

}  // namespace
}  // namespace ks
