#include "app/demos/actors_demo.h"

#include <gtest/gtest.h>

#include "actors/policeman.h"
#include "demo_fixture.h"

namespace
{

// The shipped demo played headless: the thief starts inside the cone, so
// the policeman's anger rises and his cone narrows; the stick walks him.
class ActorsDemoTest : public app_test::DemoFixture
{
};

TEST_F(ActorsDemoTest, BeingSeenAngersThePolicemanAndTheJoystickWalksTheThief)
{
    app::LoadActorsDemo(engine);
    Frames(3);
    auto* cop = ks::FindFirstOfType<Policeman>();
    auto* thief = ks::FindFirstOfType<ThiefPlayer>();
    ASSERT_TRUE(cop != nullptr && thief != nullptr) << "the scene loaded";

    Frames(60);
    EXPECT_GT(cop->Angry(), 0.3f);
    EXPECT_LT(cop->GetFieldOfView()->ViewAngle(), 70.0f) << "the cone narrows";
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());

    script.Stick(70, {0.6f, 0.8f});
    Frames(240);
    EXPECT_GT(glm::distance(thief->GetTransform().Position(), glm::vec3(1.5f, 0, 9)), 3.0f)
        << "the joystick walks him";
}

}  // namespace
