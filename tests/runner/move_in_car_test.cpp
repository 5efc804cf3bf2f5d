#include "runner/move_in_car.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/game_settings.h"
#include "game/shell_fixture.h"
#include "idle_ride.h"
#include "platform/animation/animation_files.h"
#include "platform/animation/clip_player.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "ride_fixture.h"
#include "runner/end_game_car.h"
#include "runner/free_move.h"
#include "runner/runner_root.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"
#include "thief/bicycle.h"

namespace
{

// A pick-up clip of the given length that moves nothing the test looks at.
std::string Clip(float length)
{
    return R"({"name": "Pick Up", "looping": false, "length": )" + std::to_string(length) +
           R"(, "tracks": [{"path": "Body", "channel": "position", "keys": [[0, [0, 0.5, 0]]]}]})";
}

// The bicycle at the origin facing +z; the getaway car at z = 20, its seat 2
// units behind it (z = 18); the runner root rides the bicycle; the thief
// stage stand-in records the camera follow. The ride speed is 10.
class MoveInCarTest : public ks::testing::EngineFixture
{
protected:
    void SetUp() override
    {
        assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {}})");
        assets.Write("animations/pickup.clip", Clip(0.5f));
        assets.Write("animations/blink.clip", Clip(0.0004f));
        ks::Resources::SetRoot(assets.Path());
        GameSettings::Instance().RunnerSettings.MoveSpeed = 10.0f;
        GameSettings::Instance().MoveInCarSettings.CarMovingSpeed = 0.0f;

        ks::SceneObject& body = ks::SceneObject::Create("Car");
        body.GetTransform().SetPosition({0, 0, 20});
        ks::SceneObject::Create({.name = "Body", .parent = &body.GetTransform()});
        ks::SceneObject& seat =
            ks::SceneObject::Create({.name = "Seat", .parent = &body.GetTransform()});
        seat.GetTransform().SetLocalPosition({0, 0, -2});
        player = &body.AddComponent<ks::ClipPlayer>();
        player->clip = "animations/pickup.clip";
        car = &body.AddComponent<Runner::EndGameCar>();
        car->AnimationPlayer = player;
        car->StartAnimationPosition = &seat.GetTransform();

        bicycle = &ks::SceneObject::Create("Bicycle").AddComponent<Thief::Bicycle>();
        thiefStage =
            &ks::SceneObject::Create("Thief Stage").AddComponent<shell_test::FakeThiefStage>();
        thiefStage->cameraFollow = true;
        moveInCar = &ks::SceneObject::Create("Getaway").AddComponent<Runner::MoveInCar>();

        ride_test::RideIdle(*bicycle);
        Frames(1);
    }

    std::shared_ptr<Runner::MoveInCar::EnterData> Data()
    {
        auto data = std::make_shared<Runner::MoveInCar::EnterData>();
        data->Completed = [this] { ++completed; };
        return data;
    }
    ks::Transform& Bike() const { return bicycle->GetTransform(); }
    ks::Transform& Seat() const { return *car->StartAnimationPosition; }
    ks::Transform& Car() const { return car->GetTransform(); }
    // Frames until the bicycle sits on the seat (-1 after 400); its world
    // position in the frame before goes to lastRide.
    int FramesUntilSeated(glm::vec3& lastRide)
    {
        for (int frame = 1; frame <= 400; ++frame)
        {
            lastRide = Bike().Position();
            Frames(1);
            if (Bike().Parent() == &Seat())
            {
                return frame;
            }
        }
        return -1;
    }

    ks::testing::AssetFolder assets;
    ks::ClipPlayer* player = nullptr;
    Runner::EndGameCar* car = nullptr;
    Thief::Bicycle* bicycle = nullptr;
    shell_test::FakeThiefStage* thiefStage = nullptr;
    Runner::MoveInCar* moveInCar = nullptr;
    int completed = 0;
};

// A car standing still (CarMovingSpeed 0): the ride lasts d / v = 1.8 s and
// ends on the seat; the bicycle is then seated, the clip plays for 0.5 s,
// the car drives off at 30, the camera stops following and Completed runs.
TEST_F(MoveInCarTest, AStandingCarIsReachedInDistanceOverSpeed)
{
    moveInCar->OnEntered(Data());
    EXPECT_NEAR(glm::dot(Bike().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f) << "faces the seat";
    EXPECT_EQ(moveInCar->OnExited(), nullptr) << "and leaving cancels nothing";

    glm::vec3 lastRide{0.0f};
    const int frames = FramesUntilSeated(lastRide);
    EXPECT_NEAR(frames, 108, 1) << "1.8 s";
    ASSERT_EQ(Bike().Parent(), &Seat());
    EXPECT_LT(glm::distance(lastRide, Seat().Position()), 0.05f);
    EXPECT_EQ(Bike().LocalPosition(), glm::vec3(0.0f));
    EXPECT_LT(ks::Angle(Bike().Rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(Car().Position(), glm::vec3(0, 0, 20));

    Frames(29);
    EXPECT_EQ(completed, 0) << "the clip lasts 30 frames";
    EXPECT_TRUE(thiefStage->cameraFollow);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(thiefStage->cameraFollow);
    const float z = Car().Position().z;
    EXPECT_GT(z, 20.0f);
    Frames(10);
    EXPECT_NEAR(Car().Position().z - z, 10 * 30.0f / 60.0f, 1e-3f);
    EXPECT_EQ(Bike().Parent(), &Seat()) << "the bicycle rides off with the car";
    EXPECT_EQ(completed, 1);
}

// A driving car (v 10, c 5): the ride lasts T = d / v + (d / v) * c / v and
// ends where the seat has got to by then, not where it was at the start.
TEST_F(MoveInCarTest, ADrivingCarIsMetWhereItsSeatWillBe)
{
    GameSettings::Instance().MoveInCarSettings.CarMovingSpeed = 5.0f;
    car->StartMoving(5.0f);
    const glm::vec3 seatAtStart = Seat().Position();
    const float t = glm::distance(seatAtStart, Bike().Position()) / 10.0f;
    const float meet = t + t * 5.0f / 10.0f;
    EXPECT_FLOAT_EQ(Runner::MoveInCar::MeetTime(t * 10.0f, 10.0f, 5.0f), meet);
    moveInCar->OnEntered(Data());

    glm::vec3 lastRide{0.0f};
    const int frames = FramesUntilSeated(lastRide);
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, meet, 1.5f / 60.0f);
    EXPECT_NEAR(Seat().Position().z, seatAtStart.z + meet * 5.0f, 0.1f);
    EXPECT_LT(glm::distance(lastRide, Seat().Position()), 0.2f) << "met, within a frame's drive";
}

// Already on the seat (d = 0): the ride lasts no time and the pick-up
// follows in the next frame; a clip under a millisecond waits 0 ms, so the
// car drives off one frame later.
TEST_F(MoveInCarTest, OnTheSeatWithAnInstantClipTheCarLeavesAtOnce)
{
    player->SetClip(ks::AnimationFiles::LoadClip("animations/blink.clip"));
    Bike().SetPosition(Seat().Position());
    moveInCar->OnEntered(Data());
    Frames(1);
    ASSERT_EQ(Bike().Parent(), &Seat());
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_GT(Car().Position().z, 20.0f);
}

// Destroyed on the way: the sequence ends quietly, nothing else happens.
TEST_F(MoveInCarTest, DestroyedOnTheWayItEndsQuietly)
{
    moveInCar->OnEntered(Data());
    Frames(30);
    ks::Destroy(*moveInCar);
    Frames(200);
    EXPECT_EQ(Bike().Parent(), nullptr);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Car().Position(), glm::vec3(0, 0, 20));
    EXPECT_FALSE(log.Contains("rror"));
}

TEST_F(MoveInCarTest, EntryWithoutItsDataIsOneErrorAndNothingMoves)
{
    moveInCar->OnEntered(nullptr);
    Frames(120);
    EXPECT_TRUE(log.Contains("object \"Getaway\": component MoveInCar: entered without its entry data"));
    EXPECT_EQ(Bike().Position(), glm::vec3(0.0f));
}

// The whole stage with the real steering and getaway: at full speed the
// ride reaches the car, which drives off from 20 units; at 5 units the
// stage moves into the car, the bicycle is carried off, and the stage
// completes.
class MoveInCarRideTest : public ride_test::RideFixture
{
};

TEST_F(MoveInCarRideTest, ARideEndsInTheCarAndTheStageCompletes)
{
    assets.Write("animations/pickup.clip", Clip(0.5f));
    GameSettings::Instance().RunnerSettings.MoveSpeed = 20.0f;
    ks::SceneObject& seat =
        ks::SceneObject::Create({.name = "Seat", .parent = &car->GetTransform()});
    seat.GetTransform().SetLocalPosition({0, 0, -2});
    ks::SceneObject::Create({.name = "Body", .parent = &car->GetTransform()});
    auto& player = car->AddComponent<ks::ClipPlayer>();
    player.clip = "animations/pickup.clip";
    auto* getawayCar = car->GetComponent<Runner::EndGameCar>();
    getawayCar->AnimationPlayer = &player;
    getawayCar->StartAnimationPosition = &seat.GetTransform();
    auto& freeMove = ks::SceneObject::Create("Steering").AddComponent<Runner::FreeMove>();
    auto& getaway = ks::SceneObject::Create("Getaway").AddComponent<Runner::MoveInCar>();
    ride->freeMoveState = Runner::StateControllerRef(&freeMove);
    root->moveInCarState = Runner::StateControllerRef(&getaway);

    Enter();
    int frames = 0;
    while (root->CurrentState() != Runner::States::Complete && frames < 900)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(root->CurrentState(), Runner::States::Complete);
    EXPECT_FALSE(freeMove.Enabled()) << "steering ended with the ride";
    EXPECT_EQ(bicycle->GetTransform().Parent(), &seat.GetTransform());
    const float carZ = car->GetTransform().Position().z;
    EXPECT_GT(carZ, CAR_Z);
    Frames(10);
    EXPECT_NEAR(car->GetTransform().Position().z - carZ, 5.0f, 1e-3f) << "off at 30";
    // 180 units at 20 to the start distance (9 s), the car then driving at 8
    // until 5 units are left (1.25 s), the ride up the last 3 units to the
    // seat (0.21 s) and the clip (0.5 s): 10.96 s.
    EXPECT_NEAR(frames, 658, 2);
}

}  // namespace
