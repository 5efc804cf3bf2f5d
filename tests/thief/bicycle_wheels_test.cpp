/*
 * Moves a bicycle by hand, one step per frame, and checks how far its wheels and crank have
 * turned. SetUp builds the parts and lets one frame pass so that the component has a starting
 * position; after that, a change of position between two frames counts as travel. The turn is read
 * through Top, which shows where a part's local up points, and compared by ExpectNear.
 */
#include "thief/bicycle_wheels.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "platform/math/rotation.h"
#include "support/engine_fixture.h"

namespace
{

using ks::SceneObject;
using Thief::BicycleWheels;

constexpr float RADIUS = 0.35f;

// A bicycle facing +x (turned 90 degrees), with two wheels and a crank.
class BicycleWheelsTest : public ks::testing::EngineFixture
{
protected:
    void SetUp() override
    {
        bicycle.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        wheels = &bicycle.AddComponent<BicycleWheels>();
        wheels->wheelRadius = RADIUS;
        wheels->crankRatio = 0.5f;
        for (const char* name : {"Back Wheel", "Front Wheel"})
        {
            wheels->wheels.emplace_back(
                &SceneObject::Create({.name = name, .parent = &bicycle.GetTransform()})
                     .GetTransform());
        }
        wheels->crank = &crank.GetTransform();
        Frames(1);  // the first frame only notes where the bicycle stands
    }

    // Where a wheel's top (its local +y) points in the bicycle's frame.
    static glm::vec3 Top(const ks::Transform& part) { return part.LocalRotation() * glm::vec3(0, 1, 0); }

    SceneObject& bicycle = SceneObject::Create("Bicycle");
    // Declared after bicycle, because members are initialized in order of declaration and the
    // crank's parent must exist first.
    SceneObject& crank = SceneObject::Create({.name = "Crank", .parent = &bicycle.GetTransform()});
    BicycleWheels* wheels = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what)
{
    EXPECT_LT(glm::distance(actual, expected), 1e-3f) << what;
}

TEST_F(BicycleWheelsTest, RollingTurnsTheWheelsByDistanceOverRadiusAndTheCrankByItsRatio)
{
    struct Case
    {
        glm::vec3 move;      // world, over one frame
        glm::vec3 wheelTop;  // where the wheels' tops point after it
        glm::vec3 crankTop;
        const char* what;
    };
    // 0.35 * pi / 2 is about 0.55 units of travel for 90 degrees.
    const float quarter = RADIUS * glm::half_pi<float>();  // a quarter turn of the wheel
    // The rows build on each other: the wheels go from 0 to 90 degrees, stay there for two rows,
    // then turn back 180 to -90. The crank follows at half, 45 and then -45, hence the 0.7071. The
    // bicycle faces world +x, so a move along z is sideways.
    const std::vector<Case> cases = {
        {{quarter, 0, 0}, {0, 0, 1}, {0, 0.7071f, 0.7071f}, "a quarter turn forward: the top goes ahead"},
        {{0, 0, 3}, {0, 0, 1}, {0, 0.7071f, 0.7071f}, "carried sideways: nothing turns"},
        {{0, 0, 0}, {0, 0, 1}, {0, 0.7071f, 0.7071f}, "standing: nothing turns"},
        {{-2 * quarter, 0, 0}, {0, 0, -1}, {0, 0.7071f, -0.7071f}, "rolled back half a turn"},
    };
    for (const Case& c : cases)
    {
        bicycle.GetTransform().SetPosition(bicycle.GetTransform().Position() + c.move);
        Frames(1);
        for (const ks::Ref<ks::Transform>& wheel : wheels->wheels)
        {
            ExpectNear(Top(*wheel), c.wheelTop, std::string(c.what) + ": " + wheel->GetObject().Name());
        }
        ExpectNear(Top(crank.GetTransform()), c.crankTop, std::string(c.what) + ": crank");
    }
}

TEST_F(BicycleWheelsTest, AParkedBicycleKeepsItsWheelsAsAuthored)
{
    Frames(30);
    EXPECT_EQ(wheels->WheelAngle(), 0.0f);
    // Compared exactly with the identity rotation (glm takes w first), so even a tiny drift over
    // the 30 frames fails.
    EXPECT_EQ(wheels->wheels[0]->LocalRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
