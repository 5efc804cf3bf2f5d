/*
 * Covers partly filled images in two steps: the amount an Image stores, and the points a given
 * fill covers. The first test sets amounts in and out of range and reads them back. The second
 * passes a table of cases to FillCovers, which takes the method, amount, direction, half size and
 * point as plain arguments.
 */
#include "platform/interface/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class ImageTest : public testing::EngineFixture
{
};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne)
{
    auto& image = SceneObject::Create("Bar").AddComponent<Image>();
    EXPECT_EQ(image.FillAmount(), 1.0f);
    // NaN compares false with everything, so a clamp made of simple comparisons can let it
    // through; here it has to end as 0, an empty bar. Infinity clamps to 1 like any other large
    // value.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f},
        {-0.5f, 0.0f},
        {1.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
    };
    for (const auto& [given, kept] : cases)
    {
        image.SetFillAmount(given);
        EXPECT_EQ(image.FillAmount(), kept) << "given " << given;
    }
}

struct FillCase
{
    // Becomes part of the test name, so it has to be unique in the table and use only characters
    // GoogleTest accepts there.
    const char* name;
    FillMethod method;
    float amount;
    bool reversed;
    glm::vec2 point;  // from the centre of a 200x100 shape
    bool covered;
};

// Needs no engine, since FillCovers works on its arguments alone.
class FillCoverageTest : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(FillCoverageTest, CoversWhatTheFillShows)
{
    const FillCase& c = GetParam();
    // {100, 50} is half of the 200x100 shape, matching points measured from the centre.
    EXPECT_EQ(FillCovers(c.method, c.amount, c.reversed, {100, 50}, c.point), c.covered);
}

// Horizontal cases compare the distance from the starting edge with the amount: x = -50 is (100 -
// 50) / 200 = 0.25 across and inside 0.3, while x = -30 is 0.35 and outside; reversed, the same
// distances count from the right. Radial cases compare angles: {-10, 1} lies about 276 degrees
// clockwise from the top, past 0.74 * 360 = 266.4. At amount 0 even a point exactly on the
// starting line is not covered.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillCoverageTest,
    ::testing::Values(
        FillCase{"NoneCoversAll", FillMethod::None, 0.0f, false, {90, 40}, true},
        FillCase{"HorizontalLeftPartShown", FillMethod::Horizontal, 0.3f, false, {-50, 0}, true},
        FillCase{"HorizontalRightPartHidden", FillMethod::Horizontal, 0.3f, false, {-30, 0}, false},
        FillCase{
            "HorizontalReversedFromTheRight", FillMethod::Horizontal, 0.3f, true, {50, 0}, true},
        FillCase{
            "HorizontalReversedLeftHidden", FillMethod::Horizontal, 0.3f, true, {30, 0}, false},
        FillCase{
            "HorizontalAmountClampedAbove", FillMethod::Horizontal, 7.0f, false, {99, 0}, true},
        FillCase{
            "HorizontalAmountClampedBelow", FillMethod::Horizontal, -1.0f, false, {-99, 0}, false},
        // Radial: clockwise from twelve o'clock.
        FillCase{"RadialQuarterTopRight", FillMethod::Radial, 0.25f, false, {10, 10}, true},
        FillCase{"RadialQuarterNotBottomRight", FillMethod::Radial, 0.25f, false, {10, -10}, false},
        FillCase{"RadialQuarterNotTopLeft", FillMethod::Radial, 0.25f, false, {-10, 10}, false},
        FillCase{
            "RadialThreeQuartersBottomLeft", FillMethod::Radial, 0.75f, false, {-10, -1}, true},
        FillCase{
            "RadialThreeQuartersNotUpperLeft", FillMethod::Radial, 0.74f, false, {-10, 1}, false},
        FillCase{"RadialReversedTopLeft", FillMethod::Radial, 0.25f, true, {-10, 10}, true},
        FillCase{"RadialReversedNotTopRight", FillMethod::Radial, 0.25f, true, {10, 10}, false},
        FillCase{"RadialEmpty", FillMethod::Radial, 0.0f, false, {0, 10}, false},
        FillCase{"RadialFull", FillMethod::Radial, 1.0f, false, {-1, 10}, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ks
