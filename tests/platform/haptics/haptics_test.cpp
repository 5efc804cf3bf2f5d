/*
 * Checks which pulses sent through Haptics arrive at a backend. A NullHaptics becomes current when
 * it is built and gives way to the one before it when destroyed, so the scopes here decide who
 * receives a pulse.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <limits>

namespace ks
{
namespace
{

TEST(HapticsTest, PulsesReachTheNewestBackendClampedAndOnlyWhileOn)
{
    Haptics::Vibrate({0.2f, 1.0f});  // no backend: nothing to do, nothing breaks
    NullHaptics outer;
    {
        NullHaptics inner;
        Haptics::Vibrate({0.2f, 0.5f});
        EXPECT_EQ(inner.Pulses(), (std::vector<HapticPulse>{{0.2f, 0.5f}}));
        EXPECT_TRUE(outer.Pulses().empty());
    }
    EXPECT_EQ(HapticsBackend::Current(), &outer);
    struct Case
    {
        const char* name;
        HapticPulse asked;
        std::vector<HapticPulse> passed;
    };
    // Values of 5 and 3 are both cut to 1, but a pulse with nothing to feel is dropped whole, not
    // passed on as zero.
    const Case cases[] = {
        {"AsAsked", {0.3f, 0.8f}, {{0.3f, 0.8f}}},
        {"TooLongAndTooStrong", {5.0f, 3.0f}, {{1.0f, 1.0f}}},
        {"NothingToFeel", {0.0f, 1.0f}, {}},
        {"NegativeStrength", {0.3f, -1.0f}, {}},
        {"NotANumber", {std::numeric_limits<float>::quiet_NaN(), 1.0f}, {}},
    };
    for (const Case& c : cases)
    {
        NullHaptics backend;
        Haptics::Vibrate(c.asked);
        EXPECT_EQ(backend.Pulses(), c.passed) << c.name;
    }
    Haptics::SetEnabled(false);
    Haptics::Vibrate({0.2f, 1.0f});
    Haptics::SetEnabled(true);
    EXPECT_TRUE(outer.Pulses().empty()) << "turned off by the player";
}

}  // namespace
}  // namespace ks
