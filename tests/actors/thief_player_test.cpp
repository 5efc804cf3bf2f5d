/*
 * Drives a thief through Move and checks his turning, his pace and his run flag, then checks that
 * cone reports reach listeners as catch events. Steer calls Move each frame with the direction a
 * test has set, and WalkOneSecond sets it and runs 60 frames. The event test calls the cone
 * handlers directly and needs no walking.
 */
#include "actors/thief_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor_fixture.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/physics/character_controller.h"
#include "thief/events.h"

namespace
{

using actors_testing::ActorFixture;

// Calls Move from inside the frame, where the frame time is known.
class Steer : public ks::Component
{
public:
    ThiefPlayer* thief = nullptr;
    glm::vec3 direction{0.0f};

protected:
    // Move is called on every frame, also with a zero direction, so the rest case goes through the
    // same path as walking.
    void Update() override { thief->Move(direction); }
};

class ThiefPlayerTest : public ActorFixture
{
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        ks::SceneObject& object = ks::SceneObject::Create("Thief");
        thief = &object.AddComponent<ThiefPlayer>();
        thief->moveSpeed = 3.0f;
        thief->angularSpeed = 90.0f;
        thief->characterController = object.AddComponent<ks::CharacterController>();
        animator = &actors_testing::AddAnimator(object);
        thief->animator = AnimatorRef(animator);
        // This frame runs before Steer exists, so no Move happens in it and each test starts at
        // the origin facing +z.
        Frames(1);
        steer = &ks::SceneObject::Create("Thumb").AddComponent<Steer>();
        steer->thief = thief;
    }

    // Walks one second at the fixed step, steering toward direction.
    void WalkOneSecond(glm::vec3 direction)
    {
        steer->direction = direction;
        Frames(60);
    }

    float Yaw() const { return ks::ToEuler(thief->GetTransform().Rotation()).y; }

    ThiefPlayer* thief = nullptr;
    ks::Animator* animator = nullptr;
    Steer* steer = nullptr;
};

TEST_F(ThiefPlayerTest, AtRestHeNeitherTurnsNorMoves)
{
    WalkOneSecond({0, 0, 0});
    EXPECT_EQ(thief->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(thief->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(GetAnimatorBool(animator, ThiefPlayer::RUN_PARAMETER));
}

TEST_F(ThiefPlayerTest, AnyDeflectionWalksAtFullSpeed)
{
    // The length of the direction does not scale the speed: a push of 0.05 still covers 3 units in
    // the second.
    WalkOneSecond({0, 0, 0.05f});
    EXPECT_NEAR(thief->GetTransform().Position().z, 3.0f, 1e-3f);
    EXPECT_TRUE(GetAnimatorBool(animator, ThiefPlayer::RUN_PARAMETER));
}

TEST_F(ThiefPlayerTest, TurningAroundWalksAnArcAtTheTurningSpeed)
{
    // The small x settles which way he turns; with the goal exactly behind him, left and right
    // would be equally short.
    WalkOneSecond({0.001f, 0, -1});  // nearly behind him, a little to the right
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f) << "90 degrees per second";
    const glm::vec3 p = thief->GetTransform().Position();
    // A quarter circle of radius 3 * 2 / pi: forward and to the right.
    const float radius = 6.0f / glm::pi<float>();
    // He walks where he faces while he turns, not straight toward the direction. Speed 3 over a
    // turning rate of pi / 2 gives a radius of about 1.91, and a quarter circle from +z toward +x
    // ends one radius along both axes. The tolerance covers the arc being walked in 60 straight
    // steps.
    EXPECT_NEAR(p.x, radius, 0.05f);
    EXPECT_NEAR(p.z, radius, 0.05f);
}

TEST_F(ThiefPlayerTest, ConeReportsBecomeCatchEventsFromTheThief)
{
    ks::SceneObject& cop = ks::SceneObject::Create("Cop");
    FieldOfView& cone = cop.AddComponent<FieldOfView>();
    thief->OnFOVEnter(cone);  // nobody listens: nothing to do, nothing breaks

    struct Heard
    {
        const char* event;
        ks::Trackable* sender;
        FieldOfView* catcher;
    };
    // Both handlers append to this one list, so it keeps the order of events as well as their
    // number. The call made before they were added must not appear in it.
    std::vector<Heard> heard;
    Thief::Events& events = Thief::Events::Instance();
    const auto enter = events.StartCatch.Add(
        [&](ks::Trackable* sender, const Thief::CatchEventArgs& e) {
            heard.push_back({"start", sender, e.Catcher()});
        });
    const auto leave = events.LeaveCatchZone.Add(
        [&](ks::Trackable* sender, const Thief::CatchEventArgs& e) {
            heard.push_back({"leave", sender, e.Catcher()});
        });
    thief->OnFOVEnter(cone);
    thief->OnFOVLeave(cone);
    // The handlers refer to the local list while the events outlive the test, so they are removed
    // before the ASSERT below, which may return early.
    events.StartCatch.Remove(enter);
    events.LeaveCatchZone.Remove(leave);

    // Must stop the test on failure, since the next lines index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_STREQ(heard[0].event, "start");
    EXPECT_STREQ(heard[1].event, "leave");
    for (const Heard& h : heard)
    {
        EXPECT_EQ(h.sender, thief);
        EXPECT_EQ(h.catcher, &cone);
    }
}

}  // namespace
