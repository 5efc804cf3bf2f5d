/*
 * Feeds progress values to a bar and reads the fill of its target image, with no frame needed in
 * between.
 */
#include "ui/bar.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/engine_fixture.h"

namespace
{

class BarTest : public ks::testing::EngineFixture
{
};

TEST_F(BarTest, RefreshShowsTheProgressClampedToTheBar)
{
    ks::SceneObject& object = ks::SceneObject::Create("Countdown");
    auto& image = object.AddComponent<ks::Image>();
    auto& bar = object.AddComponent<UI::Bar>();
    bar.target = &image;
    // Values beyond either end stop there, and not-a-number, which fails ordinary range
    // comparisons, must come out as empty.
    const struct
    {
        float progress;
        float fill;
    } cases[] = {{0.4f, 0.4f},
                 {1.03f, 1.0f},
                 {-0.2f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases)
    {
        bar.Refresh(c.progress);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.fill) << "progress " << c.progress;
    }
}

}  // namespace
