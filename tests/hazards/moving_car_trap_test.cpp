#include "hazards/moving_car_trap.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

class MovingCarTrapTest : public TrapFixture
{
};

// The car faces the oncoming bicycle (toward lower z) and drives 1 unit a
// frame (60 units per second at 60 frames per second). It stops on the first
// frame on which it is below the bicycle's z at activation, wherever the
// bicycle goes afterwards.
TEST_F(MovingCarTrapTest, DrivesAtTheRiderAndStopsOnceBelowTheActivationZ)
{
    struct Case
    {
        float carZ;
        float stopZ;  // the first z below the bicycle's 70 in 1-unit steps
    };
    for (const Case& c : {Case{100.0f, 69.0f}, Case{70.5f, 69.5f}, Case{60.0f, 59.0f}})
    {
        SCOPED_TRACE(c.carZ);
        ks::Transform& bike = MakeBicycle({0, 0, 70});
        ks::SceneObject& object =
            ks::SceneObject::Create({.name = "Car",
                                     .localPosition = {2, 0, c.carZ},
                                     .localRotation = ks::FromEuler({0, 180, 0})});
        auto& car = object.AddComponent<MovingCarTrap>();
        car.SetMoveSpeed(60.0f);
        Frames(1);  // activation comes from inside a frame, with its frame time

        car.Activate();
        EXPECT_TRUE(car.IsActivated());
        bike.SetPosition({0, 0, 90});  // the end point was taken at activation
        std::vector<float> trail{object.GetTransform().Position().z};
        for (int frame = 0; frame < 40; ++frame)
        {
            Frames(1);
            trail.push_back(object.GetTransform().Position().z);
        }
        EXPECT_NEAR(trail.back(), c.stopZ, 1e-3f);
        EXPECT_NEAR(object.GetTransform().Position().x, 2.0f, 1e-4f)
            << "straight along its forward";
        for (std::size_t i = 1; i < trail.size(); ++i)
        {
            if (trail[i - 1] < 70.0f)
            {
                EXPECT_FLOAT_EQ(trail[i], trail[i - 1]) << "moved on after passing 70, step " << i;
            }
        }
        ks::Destroy(bike.GetObject());
        ks::Destroy(object);
        Frames(1);
    }
}

TEST_F(MovingCarTrapTest, AnInactiveCarStaysUntilActivated)
{
    MakeBicycle({0, 0, 70});
    ks::SceneObject& object = ks::SceneObject::Create(
        {.name = "Car", .localPosition = {0, 0, 100}, .localRotation = ks::FromEuler({0, 180, 0})});
    auto& car = object.AddComponent<MovingCarTrap>();
    car.SetMoveSpeed(10.0f);
    Frames(10);
    EXPECT_FALSE(car.IsActivated());
    EXPECT_FLOAT_EQ(object.GetTransform().Position().z, 100.0f);
}

}  // namespace
