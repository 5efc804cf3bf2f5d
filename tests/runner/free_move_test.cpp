#include "runner/free_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/player_follower.h"
#include "game/game_settings.h"
#include "idle_ride.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "platform/input.h"
#include "platform/interface.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/shape_colliders.h"
#include "platform/rendering/camera.h"
#include "runner/runner_root.h"
#include "runner/steering.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"
#include "support/root_canvas.h"
#include "thief/bicycle.h"

namespace
{

constexpr const char* LAYERS = R"({"layers": [{"index": 0, "name": "Default"},
                                              {"index": 1, "name": "Ground"}]})";

// A bicycle at the origin on a wide ground of layer "Ground", under a camera
// straight above it (screen x runs along world x), with the camera follower
// and the runner root the steering reaches. Speeds are set per test:
// MoveSpeed 0 unless a test rides forward; AngularSpeed 300,
// ReverseAngularSpeed 60, SlideSpeed 7.
class FreeMoveTest : public ks::testing::EngineFixture
{
protected:
    void SetUp() override
    {
        assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {}})");
        assets.Write("resources/physics_layers.json", LAYERS);
        ks::Resources::SetRoot(assets.Path());
        Settings() = {.MoveSpeed = 0.0f,
                      .AngularSpeed = 300.0f,
                      .ReverseAngularSpeed = 60.0f,
                      .SlideSpeed = 7.0f};

        ks::SceneObject& eye = ks::SceneObject::Create("Main Camera");
        eye.GetTransform().SetPosition({0, 20, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &eye.AddComponent<ks::Camera>();

        ground = &ks::SceneObject::Create("Ground");
        ground->SetLayer(ks::Physics::NameToLayer("Ground"));
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        auto& box = ground->AddComponent<ks::BoxCollider>();
        box.SetSize({40, 1, 400});
        box.SetStatic(true);

        follower = &ks::SceneObject::Create("Camera Rig").AddComponent<PlayerFollower>();
        bicycle = &ks::SceneObject::Create("Bicycle").AddComponent<Thief::Bicycle>();
        freeMove = &ks::SceneObject::Create("Steering").AddComponent<Runner::FreeMove>();

        ride_test::RideIdle(*bicycle);
        Frames(1);
    }

    static Runner::RunnerSettings& Settings() { return GameSettings::Instance().RunnerSettings; }

    ks::Transform& Bike() const { return bicycle->GetTransform(); }
    float Lean() const { return Runner::SignedAngle(Bike().EulerAngles().z); }
    // The screen point over world x on the bicycle's row.
    glm::vec2 Finger(float worldX) const
    {
        const glm::vec3 p = camera->WorldToScreenPoint({worldX, 0, Bike().Position().z});
        return {p.x, p.y};
    }
    // The next frame's number for the input script.
    std::uint64_t Next() const { return ks::Time::FrameCount() + 1; }

    ks::testing::AssetFolder assets;
    ks::InputSystem input;
    ks::ScriptedInput script{input};
    ks::InputFrameStep step{*ks::Engine::Current(), input, &script};
    ks::Camera* camera = nullptr;
    ks::SceneObject* ground = nullptr;
    PlayerFollower* follower = nullptr;
    Thief::Bicycle* bicycle = nullptr;
    Runner::FreeMove* freeMove = nullptr;
};

TEST_F(FreeMoveTest, WaitsDisabledUntilEntered)
{
    EXPECT_FALSE(freeMove->Enabled());
    script.Press(Next(), Finger(2));
    Frames(5);
    EXPECT_FALSE(freeMove->IsInput()) << "a press before entry is not seen";
    EXPECT_EQ(Bike().Position(), glm::vec3(0.0f));
}

// Steering is relative to where the finger came down; the bicycle slides
// toward the dragged-to x, leaning toward negative z on its way to +x, and
// comes back upright when it has arrived; the camera follower is centred on
// x = 0 and the bicycle rides on along z.
TEST_F(FreeMoveTest, DragSlidesAndLeansTheBicycleWhileItRides)
{
    Settings().MoveSpeed = 6.0f;
    freeMove->OnEntered(nullptr);
    EXPECT_TRUE(freeMove->Enabled());
    EXPECT_EQ(follower->SyncPositionX(), std::optional<float>(0.0f));

    const std::uint64_t first = Next();
    script.Press(first, Finger(-1)).Move(first + 1, Finger(0)).Move(first + 2, Finger(1));
    float deepestLean = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        Frames(1);
        deepestLean = std::min(deepestLean, Lean());
        EXPECT_LE(Bike().Position().x, 2.0f + 1e-4f) << "the smoothing never overshoots";
    }
    EXPECT_TRUE(freeMove->IsInput());
    EXPECT_NEAR(freeMove->InputOffsetX(), 1.0f, 1e-3f) << "bicycle x 0 minus finger x -1";
    EXPECT_NEAR(Bike().Position().x, 2.0f, 1e-2f);
    EXPECT_LT(deepestLean, -5.0f);
    EXPECT_GE(deepestLean, -Runner::MAX_LEAN_ANGLE - 1e-3f);
    EXPECT_NEAR(Lean(), 0.0f, 1e-3f) << "upright again once it no longer moves sideways";
    EXPECT_NEAR(Bike().EulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Bike().Position().z, 6.0f * 2.0f, 0.11f) << "two seconds at 6";
}

// With an offset of +2 the finger reaches the right bound at 3.4; dragging
// on to the screen's edge keeps the bicycle at 5.4 and trims the offset, so
// the first move back moves the target back in the same frame.
TEST_F(FreeMoveTest, BeyondABoundNothingBuildsUpAndComingBackActsAtOnce)
{
    freeMove->OnEntered(nullptr);
    const std::uint64_t first = Next();
    script.Press(first, Finger(-2)).Move(first + 1, Finger(4.9f)).Move(first + 30, Finger(6.3f));
    float furthest = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        Frames(1);
        furthest = std::max(furthest, Bike().Position().x);
    }
    EXPECT_LE(furthest, Runner::MAX_POSITION_X);
    EXPECT_NEAR(Bike().Position().x, Runner::MAX_POSITION_X, 1e-2f);
    EXPECT_NEAR(freeMove->InputOffsetX(), 0.0f, 1e-3f)
        << "the finger's ground x is held at 5.4 too";

    const float before = Bike().Position().x;
    script.Move(Next(), Finger(3.0f));
    Frames(1);
    EXPECT_LT(Bike().Position().x, before - 0.1f) << "no dead travel back to the bound";
    Frames(150);
    EXPECT_NEAR(Bike().Position().x, 3.0f, 1e-2f);

    // The left bound is -4.9, not the mirror of the right one.
    script.Move(Next(), Finger(-6.0f));
    Frames(150);
    EXPECT_NEAR(Bike().Position().x, Runner::MIN_POSITION_X, 1e-2f);
}

// A tap whose press and release fall in one frame reads as a press: the
// bicycle then follows the pointer as if it were held.
TEST_F(FreeMoveTest, PressAndReleaseInOneFrameCountsAsAPress)
{
    freeMove->OnEntered(nullptr);
    script.Tap(Next(), Finger(-2));
    Frames(1);
    EXPECT_TRUE(freeMove->IsInput());
    EXPECT_NEAR(freeMove->InputOffsetX(), 2.0f, 1e-3f);
    EXPECT_NEAR(Bike().Position().x, 0.0f, 1e-4f) << "the target is where it stands";
    script.Move(Next(), Finger(-1));
    Frames(120);
    EXPECT_NEAR(Bike().Position().x, 1.0f, 1e-2f);

    const std::uint64_t again = Next();
    script.Press(again, Finger(-1)).Release(again + 1, Finger(-1));
    Frames(2);
    EXPECT_FALSE(freeMove->IsInput()) << "a release of its own frame lets go";
}

// A tap on an interface button (the pause button) is the button's: it does
// not take hold of the steering, whose finger the tap has lifted anyway.
TEST_F(FreeMoveTest, APressOnAButtonDoesNotSteer)
{
    ks::SceneObject& canvas = ks::testing::CreateRootCanvas();
    ks::SceneObject& pause =
        ks::SceneObject::Create({.name = "Pause Button", .parent = &canvas.GetTransform()});
    auto& rect = pause.AddComponent<ks::RectTransform>();
    rect.anchorMin = {0.8f, 0.8f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0, 0};
    pause.AddComponent<ks::Image>();
    pause.AddComponent<ks::Button>();
    freeMove->OnEntered(nullptr);
    script.Press(Next(), Finger(0));
    Frames(1);
    ASSERT_TRUE(freeMove->IsInput());
    const float offset = freeMove->InputOffsetX();
    const std::uint64_t frame = Next();
    script.Release(frame, Finger(0)).Tap(frame, {500, 900});
    Frames(1);
    EXPECT_FALSE(freeMove->IsInput());
    EXPECT_EQ(freeMove->InputOffsetX(), offset);
}

// A finger that lifts and touches down again inside one frame starts a new
// hold from the new point: the release came first.
TEST_F(FreeMoveTest, ReleaseThenPressInOneFrameStartsANewHold)
{
    freeMove->OnEntered(nullptr);
    script.Press(Next(), Finger(0));
    Frames(1);
    const std::uint64_t frame = Next();
    script.Release(frame, Finger(0)).Press(frame, Finger(-3));
    Frames(1);
    EXPECT_TRUE(freeMove->IsInput());
    EXPECT_NEAR(freeMove->InputOffsetX(), Bike().Position().x + 3.0f, 1e-2f)
        << "the offset is taken at the new press";
}

// A bicycle that does not lean: steering adds no lean, an existing lean
// still returns to upright, and the heading is forced to 0.
TEST_F(FreeMoveTest, WithoutZRotationAnExistingLeanOnlyReturns)
{
    bicycle->UseZRotation = false;
    Bike().SetEulerAngles({0, 30, 12});
    freeMove->OnEntered(nullptr);
    EXPECT_NEAR(Bike().EulerAngles().y, 0.0f, 1e-3f) << "forced inside the entry";
    script.Press(Next(), Finger(0)).Move(Next() + 1, Finger(-3));
    float previous = Lean();
    for (int i = 0; i < 40; ++i)
    {
        Frames(1);
        EXPECT_LE(Lean(), previous + 1e-4f) << "frame " << i;
        EXPECT_GE(Lean(), 0.0f) << "frame " << i;
        previous = Lean();
    }
    EXPECT_EQ(Lean(), 0.0f) << "12 degrees at 60 per second are gone in 0.2 s";
    EXPECT_LT(Bike().Position().x, -2.5f);
}

// A frame of zero delta time (a paused game) leaves the bicycle where it is
// instead of writing a non-number, and steering goes on afterwards.
TEST_F(FreeMoveTest, AZeroDeltaTimeFrameLeavesTheBicycleWhereItIs)
{
    Settings().MoveSpeed = 6.0f;
    freeMove->OnEntered(nullptr);
    script.Press(Next(), Finger(0)).Move(Next() + 1, Finger(3));
    Frames(5);
    const glm::vec3 before = Bike().Position();
    ASSERT_GT(before.x, 0.2f);
    ASSERT_LT(before.x, 2.8f) << "still on its way";

    engine.Step(0.0f);
    EXPECT_EQ(Bike().Position(), before);

    Frames(1);
    EXPECT_GT(Bike().Position().x, before.x);
    EXPECT_TRUE(std::isfinite(Bike().Position().x));

    // A stiffness of 0 in the settings divides by zero in the same way.
    Settings().SlideSpeed = 0.0f;
    const float held = Bike().Position().x;
    Frames(3);
    EXPECT_EQ(Bike().Position().x, held);
}

struct ClimbCase
{
    const char* name;
    bool withCallback;
    bool exitMidway;  // OnExited does not stop the climb
};

// Entered with an EnterData the speed starts at 0 and climbs to MoveSpeed
// over AccelerationTime along the curve (here a straight line, so the ride
// covers half of a second at full speed); Accelerated, if set, is called once.
TEST_F(FreeMoveTest, EntryDataClimbsFromZeroToTheRideSpeed)
{
    const ClimbCase cases[] = {
        {"with Accelerated", true, false},
        {"without Accelerated", false, false},
        {"exited during the climb", true, true},
    };
    for (const ClimbCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings().MoveSpeed = 6.0f;
        Bike().SetPosition({0, 0, 0});
        int accelerated = 0;
        auto data = std::make_shared<Runner::FreeMove::EnterData>();
        data->AccelerationTime = 1.0f;
        data->AccelerationCurve = ks::AnimationCurve::Linear(0, 0, 1, 1);
        if (c.withCallback)
        {
            data->Accelerated = [&] { ++accelerated; };
        }
        freeMove->OnEntered(data);
        EXPECT_EQ(freeMove->Speed(), 0.0f);
        Frames(30);
        EXPECT_NEAR(freeMove->Speed(), 3.0f, 0.15f);
        if (c.exitMidway)
        {
            freeMove->OnExited();
        }
        Frames(31);
        EXPECT_FLOAT_EQ(freeMove->Speed(), 6.0f);
        EXPECT_EQ(accelerated, c.withCallback ? 1 : 0);
        if (!c.exitMidway)
        {
            EXPECT_NEAR(Bike().Position().z, 3.0f, 0.2f)
                << "the area under the climb, within two frames at full speed";
        }
        Frames(30);
        EXPECT_EQ(accelerated, c.withCallback ? 1 : 0) << "called once only";
        freeMove->OnExited();
    }
}

// A trap hit during the climb, and a landing 0.3 s later: the new climb
// replaces the old one, which neither finishes the new one early nor
// reports.
TEST_F(FreeMoveTest, ANewClimbReplacesOneStillRunning)
{
    Settings().MoveSpeed = 6.0f;
    int first = 0;
    int second = 0;
    const auto climb = [](int& counter)
    {
        auto data = std::make_shared<Runner::FreeMove::EnterData>();
        data->AccelerationTime = 1.0f;
        data->AccelerationCurve = ks::AnimationCurve::Linear(0, 0, 1, 1);
        data->Accelerated = [&counter] { ++counter; };
        return data;
    };
    freeMove->OnEntered(climb(first));
    Frames(18);
    freeMove->OnExited();
    freeMove->OnEntered(climb(second));
    EXPECT_EQ(freeMove->Speed(), 0.0f);
    Frames(48);
    EXPECT_NEAR(freeMove->Speed(), 4.8f, 0.15f) << "0.8 s into the new climb";
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    Frames(13);
    EXPECT_FLOAT_EQ(freeMove->Speed(), 6.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Without data the speed is MoveSpeed at once, but the routines' first
// steps, inside the entry, still ride at the speed left from before.
TEST_F(FreeMoveTest, WithoutDataTheFullSpeedFollowsTheFirstSteps)
{
    Settings().MoveSpeed = 6.0f;
    freeMove->OnEntered(nullptr);
    EXPECT_EQ(freeMove->Speed(), 6.0f);
    EXPECT_EQ(Bike().Position().z, 0.0f) << "the first step rode at the old speed, 0";
    Frames(1);
    EXPECT_NEAR(Bike().Position().z, 0.1f, 1e-5f);
}

// Leaving stops both routines; entering again starts fresh ones: the new
// target is where the bicycle now stands and the lean measures motion from
// there, so a bicycle set down elsewhere (as after a jump) stays put upright.
TEST_F(FreeMoveTest, EnteringAfterAnExitStartsFresh)
{
    freeMove->OnEntered(nullptr);
    script.Press(Next(), Finger(0)).Move(Next() + 1, Finger(2)).Release(Next() + 120, Finger(2));
    Frames(150);
    ASSERT_NEAR(Bike().Position().x, 2.0f, 1e-2f);
    EXPECT_EQ(freeMove->OnExited(), nullptr);
    EXPECT_FALSE(freeMove->Enabled());

    Bike().SetPosition({-1, 0, 4});
    Bike().SetEulerAngles({0, 0, 0});
    Frames(10);
    EXPECT_EQ(Bike().Position(), glm::vec3(-1, 0, 4)) << "nothing moves it while exited";

    freeMove->OnEntered(nullptr);
    Frames(30);
    EXPECT_NEAR(Bike().Position().x, -1.0f, 1e-5f);
    EXPECT_NEAR(Lean(), 0.0f, 1e-5f);
}

// A release that comes while steering is exited (the trapped jump) goes
// unseen: after re-entry the bicycle still follows the pointer's last
// position, until the next press or release.
TEST_F(FreeMoveTest, AReleaseMissedWhileExitedLeavesTheBicycleFollowingThePointer)
{
    freeMove->OnEntered(nullptr);
    script.Press(Next(), Finger(0)).Move(Next() + 1, Finger(2));
    Frames(120);
    ASSERT_NEAR(Bike().Position().x, 2.0f, 1e-2f);
    freeMove->OnExited();

    script.Release(Next(), Finger(2));
    Frames(2);
    Bike().SetPosition({-1, 0, 0});  // set down elsewhere, as by a jump
    freeMove->OnEntered(nullptr);
    EXPECT_TRUE(freeMove->IsInput());
    Frames(120);
    EXPECT_NEAR(Bike().Position().x, 2.0f, 1e-2f) << "back under the pointer's last position";

    script.Press(Next(), Finger(2)).Release(Next() + 1, Finger(2));
    Frames(2);
    EXPECT_FALSE(freeMove->IsInput());
}

// The ground under the finger, held inside the bounds; off the ground the
// bicycle's own x, unbounded.
TEST_F(FreeMoveTest, TheFingersGroundPointIsBoundedAndFallsBackToTheBicycle)
{
    Bike().SetPosition({7, 0, 0});
    EXPECT_NEAR(Runner::FreeMove::InputToBicyclePositionX(Finger(1.5f), Bike()), 1.5f, 1e-3f);
    EXPECT_EQ(Runner::FreeMove::InputToBicyclePositionX(Finger(6.3f), Bike()),
              Runner::MAX_POSITION_X);
    EXPECT_EQ(Runner::FreeMove::InputToBicyclePositionX(Finger(-6.3f), Bike()),
              Runner::MIN_POSITION_X);
    ground->SetActive(false);
    Frames(1);
    EXPECT_EQ(Runner::FreeMove::InputToBicyclePositionX(Finger(1.5f), Bike()), 7.0f);
}

}  // namespace
