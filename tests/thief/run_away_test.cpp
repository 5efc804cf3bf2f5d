#include "thief/run_away.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/player_controller.h"
#include "actors/player_follower.h"
#include "actors/policeman.h"
#include "actors/thief_player.h"
#include "game/game_root.h"
#include "game/shell_fixture.h"
#include "platform/animation/animator.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "stage_scene.h"
#include "thief/thief_stage_root.h"

namespace
{

using Thief::RunAway;
using Thief::ThiefStageRoot;

// The runner stage as the getaway meets it: it records its entries and the
// policemen its pack gains.
constexpr const char* RUNNER_SCENE = R"({"objects": [
  {"name": "Runner Stage", "components": [
     {"type": "FakeRunnerStage", "fields": {"pack": "Runner Stage"}},
     {"type": "FakePoliceChase"}]},
  {"name": "Runner Start Point", "position": [0, 0, 80]}
]})";

// The red bicycle stands at (4, 0, 0) facing north; its route leaves north
// to (4, 0, 10), then turns sharp east to (14, 0, 10), at 10 units a second.
// The policeman (with his runner as first child) stands `copDistance` away
// from it, south-west of it. The camera rig starts turned away; the
// runner's camera is off.
std::string ThiefScene(float copDistance, bool routeOnTheBicycle,
                       const std::string& waypoints = "[[4, 0, 10], [14, 0, 10]]")
{
    const std::string route = routeOnTheBicycle ? "Red" : "Red Route";
    const std::string path = R"({"type": "TweenPath", "fields": {
        "waypoints": )" + waypoints +
                             R"(, "duration": 10, "speedBased": true,
        "ease": "Linear", "autoPlay": false}})";
    return R"({"objects": [)" +
           thief_testing::StageObject(R"({"type": "RunAway", "fields": {
        "runnerCamera": "Runner Camera", "putToBicycleVfx": "Mount Puff"}})",
                                      R"({"type": "Arresting"})") +
           R"(,
  {"name": "Camera Rig", "rotation": [30, 45, 0], "components": [{"type": "PlayerFollower"}]},
  {"name": "Runner Camera", "active": false},
  {"name": "Mount Puff", "position": [0, 5, 0], "components": [{"type": "ParticleEffect"}]},
  {"name": "Controller", "components": [{"type": "PlayerController"}]},
  {"name": "Thief", "components": [
     {"type": "Animator", "fields": {"controller": "animations/thief.controller"}},
     {"type": "ThiefPlayer", "fields": {"animator": "Thief"}}],
   "children": [{"name": "Reach", "components": [
     {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
     {"type": "ThiefTriggerNotifier"}]}]},
  {"name": "Cop", "position": [)" +
           std::to_string(4.0f - 0.6f * copDistance) + ", 0, " +
           std::to_string(-0.8f * copDistance) +
           R"(], "components": [
     {"type": "Animator", "fields": {"controller": "animations/policeman.controller"}},
     {"type": "Policeman", "fields": {"fieldOfView": "Cop/Cone", "animator": "Cop"}}],
   "children": [{"name": "Runner"},
                {"name": "Cone", "active": false, "components": [{"type": "FieldOfView"}]}]},
  {"name": "Red", "position": [4, 0, 0], "components": [
     {"type": "SphereCollider", "fields": {"isTrigger": true, "isStatic": true, "radius": 1}},
     )" + (routeOnTheBicycle ? path + "," : std::string()) +
           R"({"type": "Bicycle", "fields": {"level": 1, "reward": {"ExpReward": {"Exp": 10}},
        "RunAwayPath": ")" +
           route + R"(", "Circle": "Red/Circle"}}],
   "children": [{"name": "Circle", "components": [{"type": "BicycleCircle"}]}]})" +
           (routeOnTheBicycle ? std::string() : R"(,
  {"name": "Red Route", "components": [)" + path + "]}") +
           R"(
]})";
}

class RunAwayTest : public shell_test::ShellFixture
{
protected:
    RunAwayTest()
    {
        assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {
            "LevelsSettings": "LevelsSettings.asset",
            "StealingStateSettings": {"Time": 0.05},
            "PolicemanSettings": {"CatchTime": 2},
            "RunAwaySettings": {"Delay": 1}}})");
        WriteLevels(1);
        assets.Write("scenes/Level_1.scene", RUNNER_SCENE);
        assets.Write("scenes/Main.scene",
                     R"({"objects": [{"name": "Game", "components": [{"type": "GameRoot"}]}]})");
    }

    // Starts the level and steals the red bicycle: the stage is in RunAway
    // when this returns, in the frame of entry.
    void StealRed(float copDistance = 7.0f, bool routeOnTheBicycle = false)
    {
        StealRedOn(ThiefScene(copDistance, routeOnTheBicycle));
    }
    void StealRedOn(const std::string& scene)
    {
        assets.Write("scenes/Level_1_Thief.scene", scene);
        StartGame();
        Thief().GetTransform().SetPosition({3.5f, 0, 0});
        ASSERT_TRUE(runner.RunUntil(
            [] { return ThiefStageRoot::Instance().CurrentState() == Thief::GameStates::RunAway; },
            30));
    }

    static ks::Transform& Object(const char* name) { return ks::FindObject(name)->GetTransform(); }
    static ThiefPlayer& Thief() { return *ks::FindFirstOfType<ThiefPlayer>(); }
    static ks::Transform& Bike() { return Object("Red"); }
    static shell_test::FakeRunnerStage& Runner()
    {
        return *ks::FindFirstOfType<shell_test::FakeRunnerStage>();
    }
    static bool CopRuns()
    {
        return ks::FindObject("Cop")->GetComponent<ks::Animator>()->GetBool(RunAway::RUN_PARAMETER);
    }
    static float Yaw(const ks::Transform& t) { return ks::ToEuler(t.Rotation()).y; }
};

TEST_F(RunAwayTest, TheThiefMountsAtOnceAndTheBicycleRidesOffAfterTheDelay)
{
    StealRed();
    EXPECT_EQ(Thief().GetTransform().Parent(), &Bike()) << "seated in the frame of entry";
    EXPECT_EQ(Thief().GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(ks::FindFirstOfType<PlayerController>()->Current(), nullptr) << "no control";
    EXPECT_EQ(Thief().Animator()->CurrentState(), "Start Riding");
    EXPECT_EQ(Object("Mount Puff").Position(), glm::vec3(4, 0, 0)) << "played where he mounts";
    EXPECT_TRUE(ks::FindObject("Mount Puff")->GetComponent<ks::ParticleEffect>()->IsEmitting());

    Frames(59);
    EXPECT_EQ(Bike().Position(), glm::vec3(4, 0, 0)) << "still pausing";
    Frames(2);
    EXPECT_GT(Bike().Position().z, 0.0f) << "riding a second after mounting";
}

TEST_F(RunAwayTest, RanAwayIsReportedOnceWhenTheRouteEnds)
{
    StealRed();
    // 20 units at 10 units a second, after the one-second pause.
    Frames(60 + 119);
    EXPECT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::RunAway);
    EXPECT_EQ(Runner().entered, 0);
    ASSERT_TRUE(runner.RunUntil([&] { return Runner().entered > 0; }, 5));
    EXPECT_NEAR(glm::distance(Bike().Position(), glm::vec3(14, 0, 10)), 0.0f, 1e-3f);
    EXPECT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::Exit);
    ASSERT_TRUE(Runner().enterData);
    EXPECT_EQ(Runner().enterData->Bicycle.Get(), Bike().GetObject().GetComponent<Thief::Bicycle>());
    Frames(120);
    EXPECT_EQ(Runner().entered, 1);
    EXPECT_EQ(log.Count("'RanAway' trigger is not configured for 'Exit' state."), 0)
        << "fired once";
}

// At the corner the route turns 90 degrees; the bicycle may turn 3 degrees
// a frame, so it faces east only half a second (5 units) later. The same
// holds when the route is carried by the bicycle's own object, as the
// bicycle template authors it.
TEST_F(RunAwayTest, TheBicycleTurnsAtMost180DegreesASecond)
{
    for (const bool onTheBicycle : {false, true})
    {
        SCOPED_TRACE(onTheBicycle ? "route on the bicycle" : "route on its own object");
        StealRed(7.0f, onTheBicycle);
        Frames(61);
        float maxStep = 0.0f;
        float yaw = Yaw(Bike());
        float yawAtCorner = -1.0f;
        for (int frame = 0; frame < 125; ++frame)
        {
            Frames(1);
            if (!onTheBicycle)
            {
                ASSERT_EQ(Bike().Position(), Object("Red Route").Position())
                    << "on the moving point";
            }
            const float now = Yaw(Bike());
            maxStep = std::max(maxStep, std::abs(ks::DeltaAngle(yaw, now)));
            yaw = now;
            if (yawAtCorner < 0.0f && Bike().Position().x > 4.5f)
            {
                yawAtCorner = now;
            }
        }
        EXPECT_LE(maxStep, 3.0f + 1e-3f);
        EXPECT_LT(yawAtCorner, 20.0f) << "past the corner, still facing mostly north";
        EXPECT_NEAR(yaw, 90.0f, 0.01f) << "facing along the new leg in the end";
        EXPECT_NEAR(glm::distance(Bike().Position(), glm::vec3(14, 0, 10)), 0.0f, 1e-3f);
    }
}

TEST_F(RunAwayTest, TheCameraHandsOverASecondAfterRidingOff)
{
    StealRed();
    ks::Transform& rig = Object("Camera Rig");
    Frames(60 + 59);
    EXPECT_FALSE(ks::FindObject("Runner Camera", true)->ActiveSelf());
    EXPECT_NEAR(Yaw(rig), 45.0f, 1e-3f);
    Frames(2);
    EXPECT_TRUE(ks::FindObject("Runner Camera", true)->ActiveSelf());
    Frames(60);
    EXPECT_NEAR(ks::Angle(rig.Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.01f) << "level after 1 s";
    EXPECT_EQ(rig.Position(), Thief().GetTransform().Position()) << "still following the thief";
}

// With the route's speed of 10 units a second the runner sets off after
// his lead (distance - 5, held to 0..5) over the speed, plus half a second;
// he heads along the route from its first point, comes back to where he
// started, and then the runner stage's pack gains a policeman. Each case
// starts the level anew, which also leaves the earlier case's run behind.
TEST_F(RunAwayTest, ThePolicemanGivesChaseAfterHisLeadAndJoinsThePack)
{
    struct Case
    {
        float distance;
        float delay;  // seconds from riding off to the "Run" flag
    };
    for (const Case c : {Case{7, 0.7f}, Case{3, 0.5f}, Case{20, 1.0f}})
    {
        SCOPED_TRACE(c.distance);
        StealRed(c.distance);
        ks::Transform& runnerBody = Object("Runner");
        const glm::vec3 start = runnerBody.Position();
        Frames(59);
        EXPECT_EQ(runnerBody.Parent(), &Object("Cop")) << "nobody runs during the pause";
        Frames(1);  // riding off: the chase's clock starts in this frame
        EXPECT_EQ(runnerBody.Parent(), nullptr) << "off on his own";
        EXPECT_EQ(runnerBody.Position(), start);
        int frames = 1;
        while (!CopRuns() && frames < 90)
        {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(static_cast<float>(frames) / 60.0f, c.delay, 1.5f / 60.0f);
        EXPECT_EQ(Object("Cop").Position(), start) << "the policeman's own object stays";
        EXPECT_NEAR(Yaw(runnerBody), ks::ToEuler(ks::LookRotation(glm::vec3(4, 0, 10) - start)).y,
                    0.01f)
            << "he looks at the route's first point as he sets off";

        // Along the route's points and home again, at 10 units a second.
        const float way = glm::distance(start, glm::vec3(4, 0, 10)) + 10.0f +
                          glm::distance(glm::vec3(14, 0, 10), start);
        Frames(static_cast<int>(way * 6.0f) - 2);
        EXPECT_EQ(Runner().pack->added, 0) << "still running";
        ASSERT_TRUE(runner.RunUntil([] { return Runner().pack->added > 0; }, 5));
        EXPECT_NEAR(glm::distance(runnerBody.Position(), start), 0.0f, 1e-3f);
        EXPECT_EQ(Runner().pack->added, 1);
    }
}

// Every waypoint past x 20: the runner's route is his own spot, so he
// stays, and once his start delay is over the pack gains him.
TEST_F(RunAwayTest, AChaseWithNoWaypointToRunJoinsThePackAfterItsDelay)
{
    StealRedOn(ThiefScene(7.0f, false, "[[24, 0, 10], [30, 0, 10]]"));
    ks::Transform& runnerBody = Object("Runner");
    const glm::vec3 start = runnerBody.Position();
    Frames(60 + 40);
    EXPECT_EQ(Runner().pack->added, 0);
    ASSERT_TRUE(runner.RunUntil([] { return Runner().pack->added > 0; }, 4)) << "after 0.7 s";
    EXPECT_TRUE(CopRuns());
    EXPECT_EQ(runnerBody.Position(), start);
}

// A bicycle authored without its route: the thief still mounts and the
// getaway goes on, and the one line names the scene, the bicycle and the
// field.
TEST_F(RunAwayTest, ABicycleWithoutARouteIsNamedWhereItIsAuthored)
{
    std::string scene = ThiefScene(7.0f, false);
    const std::string route = R"("RunAwayPath": "Red Route", )";
    ASSERT_NE(scene.find(route), std::string::npos);
    scene.erase(scene.find(route), route.size());
    StealRedOn(scene);
    EXPECT_EQ(Thief().GetTransform().Parent(), &Bike());
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{
                  "assets/scenes/Level_1_Thief.scene: object \"Red\": component Bicycle: field "
                  "\"RunAwayPath\" is not set; the bicycle stays where it is"});
}

TEST(RunAwayChasePointsTest, SkipsOnlyTheLeadingWaypointsPastTwentyFlattensAndEndsAtHome)
{
    const glm::vec3 home{1, 0.5f, -3};
    struct Case
    {
        std::vector<glm::vec3> waypoints;
        std::vector<glm::vec3> points;
    };
    const Case cases[] = {
        {{{25, 1, 0}, {30, 0, 5}, {10, 2, 8}, {40, 0, 9}}, {{10, 0, 8}, {40, 0, 9}, home}},
        {{{20, 3, 1}}, {{20, 0, 1}, home}},
        {{{21, 0, 0}, {50, 0, 2}}, {home}},
        {{}, {home}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunAway::ChasePoints(c.waypoints, home), c.points) << c.waypoints.size();
    }
}

TEST_F(RunAwayTest, ARestartDuringTheGetawayTouchesNothingThatIsGone)
{
    // Restarted during the pause, then during the ride with the chase run
    // and the camera hand-over waiting.
    for (const int framesIn : {30, 80})
    {
        SCOPED_TRACE(framesIn);
        StealRed();
        Frames(framesIn);
        GameRoot::Instance().Fire(GameRoot::Triggers::RestartRequest);
        Frames(4);
        ASSERT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::Game)
            << "a fresh level";
        const ks::Ref<ks::SceneObject> camera = ks::FindObject("Runner Camera", true);
        Frames(300);
        EXPECT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::Game);
        EXPECT_EQ(Runner().pack->added, 0) << "the old chase joins no new pack";
        EXPECT_EQ(Runner().entered, 0);
        EXPECT_FALSE(camera->ActiveSelf()) << "the old hand-over switches on no new camera";
        EXPECT_NEAR(Yaw(Object("Camera Rig")), 45.0f, 1e-3f);
        EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
    }
}

}  // namespace
