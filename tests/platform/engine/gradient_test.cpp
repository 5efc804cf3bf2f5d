/*
 * Checks the colour a gradient gives at chosen times when its keys blend, when they form fixed
 * bands and when a key list is empty.
 */
#include "platform/engine/gradient.h"

#include <gtest/gtest.h>

namespace ks
{
namespace
{

// Compares channel by channel with a small tolerance, as blended floats need not match exactly.
// The time serves only the failure message.
void ExpectColor(const Color& actual, const Color& expected, float time)
{
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i << " at t = " << time;
    }
}

// The colour keys are passed latest first, so their order must not matter. At 0.75 the colour is
// three quarters of the way to blue, while alpha is halfway between its keys and gives 0.5. Times
// -1 and 2 take the end keys.
TEST(Gradient, BlendsColourAndAlphaKeysIndependently)
{
    // Colour keys at 0 and 1, alpha keys at 0.5 and 1: alpha holds its first
    // key before 0.5 while the colour is already blending.
    const Gradient gradient({{1.0f, {0, 0, 1}}, {0.0f, {1, 0, 0}}}, {{0.5f, 1.0f}, {1.0f, 0.0f}});
    struct Case
    {
        float time;
        Color expected;
    };
    for (const Case& c : {Case{-1.0f, {1, 0, 0, 1}}, Case{0.25f, {0.75f, 0, 0.25f, 1}},
                          Case{0.75f, {0.25f, 0, 0.75f, 0.5f}}, Case{2.0f, {0, 0, 1, 0}}})
    {
        ExpectColor(gradient.Evaluate(c.time), c.expected, c.time);
    }
}

TEST(Gradient, FixedModeShowsTheNextKeysBand)
{
    // A key's colour holds up to and including its own time: 0.3 is still red and 0.31 already
    // green.
    const Gradient bands({{0.3f, {1, 0, 0}}, {0.6f, {0, 1, 0}}, {1.0f, {0, 0, 1}}}, {},
                         GradientMode::Fixed);
    struct Case
    {
        float time;
        Color expected;
    };
    for (const Case& c :
         {Case{0.1f, {1, 0, 0, 1}}, Case{0.3f, {1, 0, 0, 1}}, Case{0.31f, {0, 1, 0, 1}},
          Case{0.6f, {0, 1, 0, 1}}, Case{0.9f, {0, 0, 1, 1}}})
    {
        ExpectColor(bands.Evaluate(c.time), c.expected, c.time);
    }
}

TEST(Gradient, NoKeysIsOpaqueWhite)
{
    ExpectColor(Gradient().Evaluate(0.4f), Colors::WHITE, 0.4f);
    // Each list falls back on its own: no colour keys give white, while the single alpha key
    // applies at every time.
    ExpectColor(Gradient({}, {{0.0f, 0.25f}}).Evaluate(0.4f), {1, 1, 1, 0.25f}, 0.4f);
}

TEST(Gradient, BetweenTwoColours)
{
    const Gradient fade = Gradient::Between({1, 1, 1, 1}, {0, 0, 0, 0});
    ExpectColor(fade.Evaluate(0.5f), {0.5f, 0.5f, 0.5f, 0.5f}, 0.5f);
}

}  // namespace
}  // namespace ks
