#include "hazards/jumper_policeman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hazards/police_follower.h"
#include "hazards/trigger_activator.h"
#include "platform/animation/animator.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween_path.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

// A jumping policeman at z 20 who starts his run when the bicycle reaches
// z 15 and runs 6 units per second for 1 s; his figure "Jumper" is both the
// follower and, when asked for, the object his path carries.
class JumperPolicemanTest : public TrapFixture
{
protected:
    JumperPoliceman& MakeJumper(bool withPath)
    {
        ks::SceneObject& root =
            ks::SceneObject::Create({.name = "Jumper Policeman", .localPosition = {4, 0, 20}});
        figure = &Make("templates/traps/parts/TrapPoliceman.template");
        figure->GetTransform().SetParent(&root.GetTransform(), false);
        ks::TweenPath* path = nullptr;
        if (withPath)
        {
            // Its fields are read when it awakes.
            figure->SetActive(false);
            path = &figure->AddComponent<ks::TweenPath>();
            path->waypoints = {{-1, 1, 0}, {-2, 0, 0}};
            path->space = ks::PathSpace::Local;
            path->duration = 0.5f;
            path->autoPlay = false;
            figure->SetActive(true);
        }
        auto& jumper = root.AddComponent<JumperPoliceman>();
        jumper.SetParts({.animator = figure->GetComponent<ks::Animator>(),
                         .path = path,
                         .animationName = "Use Spikes",
                         .distanceToStartFollow = 5,
                         .followSpeed = 6,
                         .followTime = 1,
                         .follower = &figure->GetTransform()});
        Frames(1);
        return jumper;
    }

    ks::SceneObject* figure = nullptr;
};

TEST_F(JumperPolicemanTest, JumpingTwiceStartsThePolicemanOnce)
{
    PoliceFollower& pack = MakePack();
    ks::Transform& bike = MakeBicycle({1, 0, 0}, &pack);
    JumperPoliceman& jumper = MakeJumper(true);

    jumper.Jump();
    EXPECT_TRUE(jumper.IsActivated());
    Frames(15);
    jumper.Jump();  // halfway along the path: a restart would lengthen it
    Frames(16);
    EXPECT_NEAR(figure->GetTransform().LocalPosition().x, -2.0f, 1e-4f);
    EXPECT_NEAR(figure->GetTransform().LocalPosition().y, 0.0f, 1e-4f);

    bike.SetPosition({1, 0, 15});
    Frames(150);
    EXPECT_EQ(pack.Police().size(), 1u);
}

TEST_F(JumperPolicemanTest, RunsAheadOfTheBicycleFromItsStartPointAndCallsThePackASecondLater)
{
    PoliceFollower& pack = MakePack();
    ks::Transform& bike = MakeBicycle({1, 0, 0}, &pack);
    JumperPoliceman& jumper = MakeJumper(false);
    auto* animator = figure->GetComponent<ks::Animator>();

    jumper.Jump();
    EXPECT_EQ(animator->CurrentState(), "Use Spikes");
    const glm::vec3 standing = figure->GetTransform().Position();
    bike.SetPosition({1, 0, 14.9f});
    Frames(30);
    EXPECT_FALSE(animator->GetBool("Run")) << "the bicycle is short of z 15";
    EXPECT_EQ(figure->GetTransform().Position(), standing) << "without a path he stands";

    bike.SetPosition({1.5f, 0, 15});
    Frames(1);
    EXPECT_TRUE(animator->GetBool("Run"));
    const glm::vec3 target{1.5f, 0.0f, 21.0f};  // 6 x 1 ahead of the bicycle, on the ground
    const glm::vec3 facing = figure->GetTransform().Forward();
    const glm::vec3 toTarget = glm::normalize(target - figure->GetTransform().Position());
    EXPECT_GT(glm::dot(facing, toTarget), 0.999f) << "turned to the target at once";
    bike.SetPosition({1.5f, 0, 40});  // the target was taken when the run began
    // AddPolice comes one second after the run started; the idle pack takes
    // the policeman in on the frame after that.
    Frames(60);
    EXPECT_TRUE(pack.Police().empty());
    Frames(1);
    EXPECT_EQ(pack.Police().size(), 1u);
    const glm::vec3 reached = figure->GetTransform().Position();
    EXPECT_NEAR(reached.x, target.x, 1e-3f);
    EXPECT_NEAR(reached.y, target.y, 1e-3f);
    EXPECT_NEAR(reached.z, target.z, 1e-3f);
}

TEST_F(JumperPolicemanTest, WithoutAPackTheRunnerRootIsNamed)
{
    MakeBicycle({1, 0, 15}, nullptr);
    MakeJumper(false).Jump();
    Frames(61);
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{"object \"Runner Root\": component RunnerRoot: field "
                                       "\"policeFollower\" is not set; the jumping policeman "
                                       "joins nobody"});
}

TEST_F(JumperPolicemanTest, TheTemplatesOwnActivatorMakesHimJump)
{
    MakeBicycle({0, 0, 0}, &MakePack());
    ks::SceneObject& root = Make("templates/traps/JumperPoliceman.template");
    auto* jumper = root.GetComponent<JumperPoliceman>();
    auto* activator = root.GetComponentInChildren<TriggerActivator>();
    ASSERT_NE(jumper, nullptr);
    ASSERT_NE(activator, nullptr);
    EXPECT_FALSE(jumper->IsActivated());
    activator->Activated.Invoke();
    EXPECT_TRUE(jumper->IsActivated());
}

}  // namespace
