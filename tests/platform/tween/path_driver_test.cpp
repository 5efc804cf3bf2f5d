/*
 * Moves a point along paths and checks where it stands and which waypoints are reported. Waypoint
 * 0 is the starting position, so the first list point is waypoint 1. Time is fed by hand through
 * the manager. In the tests built on Follow the speed is 1, so seconds and units of path are the
 * same number; the later tests use a fixed duration instead.
 */
#include "platform/tween/path_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/tween_manager.h"

namespace ks
{
namespace
{

// A point starting at the origin, taken along a path at 1 unit per second.
class PathTest : public ::testing::Test
{
protected:
    // With SetSpeedBased the 1.0f given to Create is a speed in units per second, not a duration.
    // The start is not part of points; it comes from position through the getter.
    Tween Follow(std::vector<glm::vec3> points, bool closed = false)
    {
        auto driver = std::make_unique<PathDriver>(
            [this] { return position; }, [this](const glm::vec3& p) { position = p; },
            std::move(points), PathOptions{.closed = closed});
        return tweens.Create(std::move(driver), 1.0f)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .OnWaypoint([this](int i) { reached.push_back(i); });
    }

    TweenManager tweens;
    glm::vec3 position{0.0f};
    std::vector<int> reached;
};

TEST_F(PathTest, WaypointZeroIsTheStartAndIsReachedAfterTheDelay)
{
    Follow({{2, 0, 0}, {2, 0, 3}}).SetDelay(0.5f);
    tweens.Advance(0.25f);
    EXPECT_TRUE(reached.empty());
    tweens.Advance(0.25f);
    EXPECT_EQ(reached, std::vector<int>{0});
    tweens.Advance(1.0f);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    // 2.5 units travelled in all: the first leg takes 2, leaving z = 0.5 on the second.
    tweens.Advance(1.5f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(position.z, 0.5f);
    tweens.Advance(5.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(position, glm::vec3(2, 0, 3));
}

TEST_F(PathTest, EveryWaypointPassedInOneStepIsReportedInOrder)
{
    Follow({{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 5}});
    // The first three legs are 1 unit long, so 3.5 lies half a unit into the last: z = 1 + 0.5.
    tweens.Advance(3.5f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(position.z, 1.5f);
}

TEST_F(PathTest, EachRestartLoopReachesWaypointZeroAgain)
{
    Follow({{1, 0, 0}, {1, 0, 1}}).SetLoops(2);
    tweens.Advance(1.5f);
    // 2.5 units on a path of length 2 is half a unit into the second loop, so waypoint 2 and the
    // new 0 both fall within this one step.
    tweens.Advance(1.0f);
    EXPECT_EQ(position, glm::vec3(0.5f, 0.0f, 0.0f));
    tweens.Advance(2.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(PathTest, FirstPointWhereTheTargetStandsIsReachedWithTheStart)
{
    // Waypoint i still means "now heading for list point i".
    Follow({{0, 0, 0}, {0, 0, 2}});
    tweens.Advance(0.5f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    tweens.Advance(2.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
}

TEST_F(PathTest, ClosedPathReturnsToTheStart)
{
    Tween t = Follow({{3, 0, 0}, {3, 0, 4}}, true);
    tweens.Advance(0.1f);
    EXPECT_FLOAT_EQ(t.Duration(), 12.0f);  // 3 + 4 + 5 back to the start
    // At 11.1 the point is on its way home; waypoint 2 was passed at 7. Waypoint 3 is the start
    // itself and has no entry in the list.
    tweens.Advance(11.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    tweens.Advance(1.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(position, glm::vec3(0.0f));
}

TEST_F(PathTest, YoyoReturnReportsWaypointsBackwards)
{
    Follow({{1, 0, 0}, {2, 0, 0}}).SetLoops(2, LoopType::Yoyo);
    // Out and back is 4 units, so one step covers it all. The turning point 2 is reported once.
    tweens.Advance(10.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(position, glm::vec3(0.0f));
}

TEST_F(PathTest, AHandlerKillingThePathStopsTheReports)
{
    Tween t = Follow({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // This replaces the handler set by Follow; if both ran, 0 and 1 would be recorded twice.
    t.OnWaypoint(
        [&](int i)
        {
            reached.push_back(i);
            if (i == 1)
            {
                t.Kill();
            }
        });
    tweens.Advance(10.0f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(PathTest, OnlyTheStartMakesAnEmptyMove)
{
    // Nothing to travel: it starts, reports the start and completes at once.
    bool completed = false;
    // A length of 0 at speed 1 takes no time, so the step that ends the delay also ends the tween.
    Follow({{0, 0, 0}}).SetDelay(0.2f).OnComplete([&] { completed = true; });
    tweens.Advance(0.2f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    EXPECT_TRUE(completed);
}

TEST(CurvedPath, PassesEveryPointAtAnEvenSpeed)
{
    TweenManager tweens;
    glm::vec3 position{0.0f};
    std::vector<int> reached;
    const std::vector<glm::vec3> points{{4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    auto driver = std::make_unique<PathDriver>(
        [&] { return position; }, [&](const glm::vec3& p) { position = p; }, points,
        PathOptions{.type = PathType::CatmullRom, .samplesPerSegment = 20});
    Tween t = tweens.Create(std::move(driver), 1.0f).SetEase(Ease::Linear);
    // Reported within one step's travel (about 0.13) past each point.
    t.OnWaypoint(
        [&](int i)
        {
            reached.push_back(i);
            // Waypoint 0 has no entry in points, and waypoint i is points[i - 1].
            if (i > 0)
            {
                EXPECT_LT(glm::length(position - points[static_cast<std::size_t>(i - 1)]), 0.15f);
            }
        });
    std::vector<float> steps;
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        const glm::vec3 before = position;
        tweens.Advance(0.01f);
        steps.push_back(glm::length(position - before));
        widest = std::max(widest, position.x);
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(position, points.back());
    EXPECT_GT(widest, 4.3f);  // a curve swings out past the corner; straight lines do not
    // Equal time steps must cover nearly equal distances: if the shortest is 0.13, the longest
    // must stay under 0.143.
    const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_LT(*longest / *shortest, 1.1f);
}

TEST(PathLookAhead, FacesAlongThePathOnlyWhenAsked)
{
    TweenManager tweens;
    glm::vec3 position{0.0f};
    // glm takes w first, so this is no rotation.
    glm::quat rotation{1, 0, 0, 0};
    auto make = [&](float lookAhead)
    {
        return std::make_unique<PathDriver>(
            [&] { return position; }, [&](const glm::vec3& p) { position = p; },
            std::vector<glm::vec3>{{5, 0, 0}, {5, 0, 5}}, PathOptions{.lookAhead = lookAhead},
            [&](const glm::quat& q) { rotation = q; });
    };
    Tween plain = tweens.Create(make(0.0f), 1.0f);
    tweens.Advance(0.2f);
    EXPECT_EQ(rotation, glm::quat(1, 0, 0, 0));
    // Killed so that it does not keep writing position alongside the next tween.
    plain.Kill();

    position = glm::vec3(0.0f);
    tweens.Create(make(0.05f), 1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.2f);
    // The path is 10 long: time 0.2 is 2 units along the x leg, and 0.8 is 8 units, 3 into the z
    // leg. Rotating +z gives the direction faced.
    EXPECT_NEAR((rotation * glm::vec3(0, 0, 1)).x, 1.0f, 1e-4f);
    tweens.Advance(0.6f);
    EXPECT_NEAR((rotation * glm::vec3(0, 0, 1)).z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace ks
