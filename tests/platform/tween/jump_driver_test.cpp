/*
 * Flies a point along jumps with a JumpDriver and samples its height. The driver reaches the point
 * only through the getter and setter lambdas, and the TweenManager is given time by hand, so no
 * engine is needed. One test counts landings over short steps; the other separates height from
 * eased travel.
 */
#include "platform/tween/jump_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/tween/tween_manager.h"

namespace ks
{
namespace
{

struct JumpCase
{
    int jumps;
    float height;
    Ease ease;
};

class JumpTest : public ::testing::TestWithParam<JumpCase>
{
};

// Sampled at 1/600 s: every apex is found near height above the line, the
// landing is exact, and the number of landings in between is the jump count.
TEST_P(JumpTest, ApexLandingAndCount)
{
    const JumpCase c = GetParam();
    TweenManager tweens;
    glm::vec3 position{1.0f, 2.0f, 0.0f};
    const glm::vec3 end{1.0f, 2.0f, 12.0f};
    auto driver = std::make_unique<JumpDriver>([&] { return position; },
                                               [&](const glm::vec3& p) { position = p; }, end,
                                               c.height, c.jumps);
    tweens.Create(std::move(driver), 0.5f).SetEase(c.ease);
    float highest = position.y;
    int landings = 0;
    bool airborne = false;
    for (int i = 0; i < 300; ++i)
    {
        // 300 steps of 1/600 s make up the whole 0.5 s.
        tweens.Advance(1.0f / 600.0f);
        highest = std::max(highest, position.y);
        // The margin keeps rounding near the ground line from counting as flight. A landing is the
        // first sample back down after flight, so the final touchdown counts and 3 jumps give 3.
        if (position.y > 2.0f + 1e-3f)
        {
            airborne = true;
        }
        else if (airborne)
        {
            airborne = false;
            ++landings;
        }
    }
    EXPECT_NEAR(highest, 2.0f + c.height, 1e-3f);
    EXPECT_EQ(position, end);
    EXPECT_EQ(landings, c.jumps);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpTest,
                         ::testing::Values(JumpCase{1, 2.0f, DEFAULT_EASE},
                                           JumpCase{1, 0.75f, Ease::Linear},
                                           JumpCase{3, 1.0f, Ease::InOutQuad}));

TEST(Jump, ApexOfOneJumpIsAtHalfTime)
{
    TweenManager tweens;
    glm::vec3 position{0.0f};
    auto driver = std::make_unique<JumpDriver>([&] { return position; },
                                               [&](const glm::vec3& p) { position = p; },
                                               glm::vec3(0, 0, 6), 2.0f, 1);
    tweens.Create(std::move(driver), 1.0f);
    tweens.Advance(0.5f);
    // Height follows plain time. DEFAULT_EASE is OutQuad, 0.75 at half time, so z is already 4.5
    // while y is at its full 2; a parabola fed with 0.75 would give only 2 x 4 x 0.75 x 0.25 =
    // 1.5.
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 6.0f * Evaluate(DEFAULT_EASE, 0.5f));
}

}  // namespace
}  // namespace ks
