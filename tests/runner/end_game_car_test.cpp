#include "runner/end_game_car.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "support/engine_fixture.h"

namespace
{

class EndGameCarTest : public ks::testing::EngineFixture
{
protected:
    Runner::EndGameCar& MakeCar(glm::vec3 euler)
    {
        ks::SceneObject& car = ks::SceneObject::Create("Car");
        car.GetTransform().SetEulerAngles(euler);
        return car.AddComponent<Runner::EndGameCar>();
    }
};

// The first step of a drive runs inside StartMoving; after that one step a
// frame along the car's own forward (a car turned to yaw 90 drives along +x).
TEST_F(EndGameCarTest, DrivesAlongItsOwnForwardFromTheFirstStep)
{
    Runner::EndGameCar& car = MakeCar({0, 90, 0});
    Frames(1);
    car.StartMoving(6.0f);
    const float dt = ks::Time::DeltaTime();
    EXPECT_NEAR(car.GetTransform().Position().x, 6.0f * dt, 1e-5f);
    Frames(59);
    const glm::vec3 p = car.GetTransform().Position();
    EXPECT_NEAR(p.x, 6.0f, 1e-3f) << "sixty steps of 6 / 60";
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

// StartMoving again replaces the drive: the car goes on at the new speed
// only, not at the sum of both.
TEST_F(EndGameCarTest, StartMovingAgainReplacesTheDrive)
{
    Runner::EndGameCar& car = MakeCar({0, 0, 0});
    car.StartMoving(5.0f);
    Frames(10);
    car.StartMoving(30.0f);
    const float from = car.GetTransform().Position().z;
    Frames(30);
    EXPECT_NEAR(car.GetTransform().Position().z - from, 30.0f * 30.0f / 60.0f, 1e-3f)
        << "thirty frames at 30 after the replacing step, and nothing at 5";
}

// The game's getaway car: its clip player and pick-up point are wired, and
// the pick-up clip carries the seat up from behind the car onto its bed.
TEST_F(EndGameCarTest, TheShippedCarLiftsItsSeatOntoTheBed)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    std::string error;
    const ks::Template made = ks::Template::Load("templates/runner/getaway_car.template", error);
    ASSERT_TRUE(made) << error;
    ks::SceneObject* car = ks::Instantiate(made, {0, 0, 50}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr);
    auto* getaway = car->GetComponent<Runner::EndGameCar>();
    ASSERT_NE(getaway, nullptr);
    ASSERT_TRUE(getaway->AnimationPlayer);
    ASSERT_TRUE(getaway->StartAnimationPosition);
    ks::Transform& seat = *getaway->StartAnimationPosition;
    EXPECT_EQ(&seat, car->GetTransform().FindChild("Pickup"));
    const glm::vec3 before = seat.Position();
    EXPECT_LT(before.z, 50.0f) << "the seat waits behind the car";

    getaway->AnimationPlayer->Play();
    const float length = getaway->AnimationPlayer->AverageDuration();
    EXPECT_GT(length, 0.5f);
    Frames(static_cast<int>(length * 60.0f) + 2);
    EXPECT_GT(seat.Position().y, before.y + 0.5f) << "lifted onto the bed";
    EXPECT_GT(seat.Position().z, before.z + 1.0f) << "and carried forward";
    EXPECT_TRUE(log.Lines().empty());
    ks::Resources::SetRoot({});
}

}  // namespace
