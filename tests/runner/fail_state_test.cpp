#include "runner/fail_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_root.h"
#include "game/game_settings.h"
#include "game/shell_fixture.h"
#include "hazards/police_follower.h"
#include "idle_ride.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"

namespace
{

constexpr const char* MAIN_SCENE = R"({"objects": [
  {"name": "Game", "components": [{"type": "GameRoot", "fields": {"loseUI": "Lose"}}]},
  {"name": "Lose", "active": false}]})";

// A level under way (the game root in its thief state), and beside it the
// runner stage: the bicycle at (1, 0, 5) ridden by the runner root, the
// police pack 10 units behind it, the catch effect at the origin. Fail
// settings: StopDistance 10, StopTime 1.5, DelayBeforeScreen 1.
class FailStateTest : public shell_test::ShellFixture
{
protected:
    FailStateTest()
    {
        assets.Write("scenes/Main.scene", MAIN_SCENE);
        WriteLevels(1);
    }

    void SetUp() override
    {
        StartGame();
        ASSERT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Thief);
        GameSettings::Instance().FailStateSettings = {
            .StopTime = 1.5f, .StopDistance = 10.0f, .DelayBeforeScreen = 1.0f};

        bicycle = &ks::SceneObject::Create("Bicycle").AddComponent<Thief::Bicycle>();
        bicycle->GetTransform().SetPosition({1, 0, 5});
        ks::SceneObject& packObject = ks::SceneObject::Create("Police Pack");
        packObject.GetTransform().SetPosition({1, 0, -5});
        pack = &packObject.AddComponent<PoliceFollower>();
        vfx = &ks::SceneObject::Create("Catch Flash").AddComponent<ks::ParticleEffect>();
        failState = &ks::SceneObject::Create("Caught").AddComponent<Runner::FailState>();
        failState->VFX = vfx;

        ride_test::RideIdle(*bicycle, pack);
        Frames(1);
    }

    bool Played() const { return vfx->GetTransform().Position() != glm::vec3(0.0f); }
    bool Failed() const { return GameRoot::Instance().CurrentState() == GameRoot::States::Fail; }

    Thief::Bicycle* bicycle = nullptr;
    PoliceFollower* pack = nullptr;
    ks::ParticleEffect* vfx = nullptr;
    Runner::FailState* failState = nullptr;
};

struct CatchCase
{
    const char* name;
    float packSpeed;
    int arrivalFrame;  // 18 units at the pack's speed
};

class FailStateCatchTest : public FailStateTest, public ::testing::WithParamInterface<CatchCase>
{
};

// The stop point is 10 ahead, (1, 0, 15); the pack halts 2 short of it, at
// (1, 0, 13). The effect plays at the stop point when the pack arrives,
// whether the bicycle is still coasting (a fast pack) or has stopped (a slow
// one), and the game root fails 1 s after that.
TEST_P(FailStateCatchTest, ThePackHaltsShortOfTheStopAndTheEffectFollowsItsArrival)
{
    const CatchCase& c = GetParam();
    GameSettings::Instance().PoliceFollowerSettings.Speed = c.packSpeed;
    failState->OnEntered(nullptr);
    EXPECT_EQ(failState->OnExited(), nullptr) << "leaving cancels nothing";

    int frame = 0;
    while (!Played() && frame < 400)
    {
        Frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame, c.arrivalFrame, 2);
    EXPECT_EQ(vfx->GetTransform().Position(), glm::vec3(1, 0, 15));
    EXPECT_TRUE(vfx->IsEmitting());
    const glm::vec3 packAt = pack->GetTransform().Position();
    EXPECT_NEAR(packAt.z, 13.0f, 1e-3f);
    EXPECT_NEAR(packAt.x, 1.0f, 1e-3f);
    const float bikeZ = bicycle->GetTransform().Position().z;
    if (c.arrivalFrame < 90)
    {
        EXPECT_LT(bikeZ, 15.0f - 1e-3f) << "still coasting";
    }
    else
    {
        EXPECT_NEAR(bikeZ, 15.0f, 1e-4f);
    }

    Frames(59);
    EXPECT_FALSE(Failed());
    Frames(1);
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(ks::FindObject("Lose", true)->ActiveSelf());
    Frames(100);
    EXPECT_NEAR(bicycle->GetTransform().Position().z, 15.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, FailStateCatchTest,
                         ::testing::Values(CatchCase{"PackFirst", 20.0f, 54},
                                           CatchCase{"BicycleFirst", 4.0f, 270}),
                         [](const ::testing::TestParamInfo<CatchCase>& param)
                         { return std::string(param.param.name); });

// Without a pack the catch goes on as if it had arrived at once.
TEST_F(FailStateTest, WithoutAPackTheCatchGoesOnAndTheRunnerRootIsNamed)
{
    ks::FindFirstOfType<Runner::RunnerRoot>()->policeFollower = nullptr;
    log.Clear();  // the idle ride's own lines
    failState->OnEntered(nullptr);
    Frames(200);
    EXPECT_TRUE(Failed());
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{
                  "assets/scenes/Location_1.scene: object \"Runner\": component RunnerRoot: field "
                  "\"policeFollower\" is not set; nobody closes in"});
}

// Destroyed before the pack arrives: no effect and no fail, quietly.
TEST_F(FailStateTest, DestroyedBeforeThePackArrivesItEndsQuietly)
{
    GameSettings::Instance().PoliceFollowerSettings.Speed = 4.0f;
    failState->OnEntered(nullptr);
    Frames(60);
    ks::Destroy(*failState);
    Frames(400);
    EXPECT_FALSE(Played());
    EXPECT_FALSE(Failed());
    EXPECT_FALSE(log.Contains("rror"));
}

}  // namespace
