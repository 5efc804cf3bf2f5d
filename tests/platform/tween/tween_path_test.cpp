/*
 * Runs TweenPath in the stepped engine, at 60 frames a second, and reads back the object's
 * position, the waypoint callbacks and the state of the tween. The fixture tests share Route,
 * which leaves the object inactive so that a test can still change fields; activating the object
 * then wakes the path. At 1 unit per second, distance travelled equals seconds of movement. The
 * last test does without the fixture and checks how fields are read from JSON, with the messages
 * for bad values.
 */
#include "platform/tween/tween_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/tween/engine_tweens.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

// Reads the route in its own Start, as a patrolling policeman does: the
// route's tween must already be there, whatever the order of Starts.
class Walker : public Component
{
public:
    TweenPath* route = nullptr;
    std::vector<glm::vec3> heading;

protected:
    void Start() override
    {
        route->GetTween().OnWaypoint(
            [this](int i)
            {
                const auto& points = route->waypoints;
                // After the final point the index is one past the list, and the walker then heads
                // for the first point again. With two waypoints the indices 0, 1, 2 record points
                // 0, 1 and 0.
                heading.push_back(static_cast<std::size_t>(i) < points.size()
                                      ? points[static_cast<std::size_t>(i)]
                                      : points.front());
            });
    }
};

class TweenPathTest : public ks::testing::EngineFixture
{
protected:
    // A route of 1 unit per second, not yet awake.
    TweenPath& Route(SceneObject& object, std::vector<glm::vec3> points)
    {
        // Deactivating first keeps AddComponent from waking the path, so the fields set here and
        // by the test are in place when it does wake.
        object.SetActive(false);
        TweenPath& path = object.AddComponent<TweenPath>();
        path.waypoints = std::move(points);
        path.duration = 1.0f;
        path.speedBased = true;
        path.ease = Ease::Linear;
        return path;
    }
};

TEST_F(TweenPathTest, WaypointsTellWhereTheWalkerHeadsNext)
{
    SceneObject& cop = SceneObject::Create("Cop");
    Walker& walker = cop.AddComponent<Walker>();  // its Start comes first
    TweenPath& route = Route(cop, {{1, 0, 0}, {1, 0, 1}});
    route.loops = 2;
    walker.route = &route;
    cop.SetActive(true);
    // The path from the origin to (1, 0, 0) to (1, 0, 1) is 2 units long, so two loops take 4 s
    // and fit into these 5 s.
    Frames(60 * 5);
    const std::vector<glm::vec3> expected{{1, 0, 0}, {1, 0, 1}, {1, 0, 0},
                                          {1, 0, 0}, {1, 0, 1}, {1, 0, 0}};
    EXPECT_EQ(walker.heading, expected);
}

TEST_F(TweenPathTest, WaitsForPlayAndStartsWhereTheObjectThenStands)
{
    SceneObject& point = SceneObject::Create("Route");
    TweenPath& route = Route(point, {{0, 0, 10}});
    route.autoPlay = false;
    route.delay = 0.5f;
    point.SetActive(true);
    Frames(30);
    EXPECT_EQ(point.GetTransform().Position(), glm::vec3(0.0f));
    point.GetTransform().SetPosition({0, 0, 5});  // moved to the bicycle
    route.Play();
    // Half a second of delay, then one second of movement from z = 5, the place held at Play and
    // not the one at waking: 5 + 1 = 6.
    Frames(30 + 60);
    EXPECT_NEAR(point.GetTransform().Position().z, 6.0f, 1e-4f);
    // From z = 5 to 10 takes 5 s, of which 1 has run, so the route ends here and its tween is no
    // longer active.
    Frames(60 * 4);
    EXPECT_FALSE(route.GetTween().IsActive());
}

TEST_F(TweenPathTest, ManualRouteMovesOnlyWhenItsOwnerAdvancesIt)
{
    SceneObject& point = SceneObject::Create("Route");
    TweenPath& route = Route(point, {{0, 0, 10}});
    route.manualUpdate = true;
    point.SetActive(true);
    Frames(60);
    EXPECT_EQ(point.GetTransform().Position(), glm::vec3(0.0f));
    // The 60 frames before this moved nothing; the 2 s given here are the only time the tween
    // gets, hence z = 2.
    route.GetTween().Advance(2.0f);
    EXPECT_NEAR(point.GetTransform().Position().z, 2.0f, 1e-4f);
}

TEST_F(TweenPathTest, LocalWaypointsAreInTheParentsSpace)
{
    SceneObject& parent = SceneObject::Create({.name = "Crossing", .localPosition = {0, 0, 20}});
    SceneObject& girl = SceneObject::Create({.name = "Girl", .parent = &parent.GetTransform()});
    TweenPath& route = Route(girl, {{3, 0, 0}});
    route.space = PathSpace::Local;
    girl.SetActive(true);
    // The 3 units take 3 s. Taken as a world point, the waypoint would end at z = 0 instead of the
    // parent's 20.
    Frames(60 * 4);
    EXPECT_EQ(girl.GetTransform().Position(), glm::vec3(3, 0, 20));
}

TEST_F(TweenPathTest, DestroyingTheComponentKillsItsRoute)
{
    SceneObject& point = SceneObject::Create("Route");
    TweenPath& route = Route(point, {{0, 0, 10}});
    point.SetActive(true);
    Frames(5);
    // The handle is copied because route must not be used once the component is destroyed, while
    // the handle can still be asked about its tween.
    Tween tween = route.GetTween();
    ASSERT_TRUE(tween.IsPlaying());
    Destroy(route);
    Frames(1);
    EXPECT_FALSE(tween.IsActive());
    const glm::vec3 stopped = point.GetTransform().Position();
    Frames(10);
    EXPECT_EQ(point.GetTransform().Position(), stopped);
}

TEST(TweenPathFields, ReadFromSceneDataByName)
{
    TweenPath route;
    ReadScope scope("street.scene");
    ReadJson(Json::parse(R"({"waypoints": [[1, 0, 2], [3, 0, 4]], "space": "Local",
                             "duration": 4, "speedBased": true, "delay": 0.5, "loops": -1,
                             "loopType": "Yoyo", "ease": "Linear", "closed": true,
                             "autoPlay": false, "autoKill": false, "manualUpdate": true,
                             "pathType": "CatmullRom", "samplesPerSegment": 12})"),
             route, scope);
    EXPECT_EQ(route.waypoints, (std::vector<glm::vec3>{{1, 0, 2}, {3, 0, 4}}));
    EXPECT_EQ(route.space, PathSpace::Local);
    EXPECT_EQ(route.loops, -1);
    EXPECT_EQ(route.loopType, LoopType::Yoyo);
    EXPECT_EQ(route.ease, Ease::Linear);
    EXPECT_EQ(route.pathType, PathType::CatmullRom);
    EXPECT_TRUE(route.closed && route.speedBased && route.manualUpdate);
    EXPECT_FALSE(route.autoPlay || route.autoKill);

    const std::pair<const char*, const char*> faults[] = {
        {R"({"ease": "Bouncy"})", "field \"ease\""},
        {R"({"samplesPerSegment": 0})", "must be at least 1, got 0"},
        {R"({"duration": -1})", "must be at least 0, got -1"},
    };
    for (const auto& [json, expected] : faults)
    {
        TweenPath fresh;
        try
        {
            ReadJson(Json::parse(json), fresh, scope);
            // Reached only if the bad value raised no DataError; otherwise the catch checks that
            // the message names the field or the limit.
            ADD_FAILURE() << "no fault for " << json;
        }
        catch (const DataError& error)
        {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace ks
