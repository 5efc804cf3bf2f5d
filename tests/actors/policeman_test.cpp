/*
 * Tests how a policeman's anger governs his patrol, his view cone, his turning and his sounds.
 * Make builds him on his route and runs one frame, after which the tests write his anger through
 * SetAngry and step frames to see the effect. Any anger above zero stops the route and turns him
 * to the thief, and he walks on only when it is back at zero. MoveTo replaces the route with a run
 * to a point, during which anger no longer turns him. Expected angles rest on 60 frames a second
 * and a turn of 90 degrees per second, or 1.5 degrees a frame.
 */
#include "actors/policeman.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actor_fixture.h"
#include "game/heard_sounds.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/physics/shape_colliders.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/tween/scene_tween.h"

namespace
{

using actors_testing::ActorFixture;

// Lowers a policeman's anger every frame, as the catch routine does while
// his cone does not see the thief.
class Calm : public ks::Component
{
public:
    Policeman* cop = nullptr;
    float perSecond = 0.0f;

protected:
    // Has no null check, so cop must be set before the next frame. The last subtraction may pass
    // below zero, where SetAngry holds the anger at 0.
    void Update() override { cop->SetAngry(cop->Angry() - perSecond * ks::Time::DeltaTime()); }
};

// A policeman at the origin facing +z on a ten-second route north then
// east; the thief stands 10 units east of him.
class PolicemanTest : public ActorFixture
{
protected:
    void Make(bool withCatcher = false)
    {
        // Built inactive: the route reads its fields when it awakes.
        ks::SceneObject& object = ks::SceneObject::Create({.name = "Cop", .active = false});
        route = &object.AddComponent<ks::TweenPath>();
        if (withCatcher)
        {
            catcher = &object.AddComponent<Thief::CopTriggerCatcher>();
            catcher->rootPath = route;
            object.AddComponent<ks::SphereCollider>().SetTrigger(true);
        }
        // Two legs of 10 units in 10 seconds at an even pace make 2 units per second, so he
        // reaches the corner after 5 seconds.
        route->waypoints = {{0, 0, 10}, {10, 0, 10}};
        route->duration = 10.0f;
        route->ease = ks::Ease::Linear;
        object.AddComponent<ks::MeshFilter>();
        renderer = &object.AddComponent<ks::MeshRenderer>();
        cone = &object.AddComponent<FieldOfView>();
        cop = &object.AddComponent<Policeman>();
        cop->fieldOfView = cone;
        cop->meshRenderer = renderer;
        cop->path = route;
        animator = &actors_testing::AddAnimator(object);
        cop->SetAnimator(animator);
        // Activation comes after the route, cone, renderer and animator are all assigned, so none
        // of them is missing when the components awake.
        object.SetActive(true);
        thief = &ks::SceneObject::Create({.name = "Thief", .localPosition = {10, 0, 0}})
                     .AddComponent<ThiefPlayer>();
        Frames(1);
    }

    // Degrees from +z toward +x, so north is 0 and east is 90. A heading a little west of north
    // may read as nearly 360.
    float Yaw() const { return ks::ToEuler(cop->GetTransform().Rotation()).y; }
    bool Walk() const { return GetAnimatorBool(animator, Policeman::WALK_PARAMETER); }

    ks::TweenPath* route = nullptr;
    ks::MeshRenderer* renderer = nullptr;
    FieldOfView* cone = nullptr;
    Policeman* cop = nullptr;
    ks::Animator* animator = nullptr;
    ThiefPlayer* thief = nullptr;
    Thief::CopTriggerCatcher* catcher = nullptr;
};

TEST_F(PolicemanTest, AngerColoursAndNarrowsTheConeFromItsCapturedAngle)
{
    Make();
    struct Case
    {
        float write;
        float angry;
        float angle;
        float red;
    };
    // The angle is 90 - 60 * anger, so 0.5 gives 60, and writes outside 0 to 1 are clamped first.
    // The order matters: going from 1 back to 0 must restore 90, which fails if the cone is
    // narrowed from its current angle instead of the captured one.
    const Case cases[] = {{0.5f, 0.5f, 60, 0.5f}, {2, 1, 30, 1}, {-1, 0, 90, 0}};
    for (const Case& c : cases)
    {
        cop->SetAngry(c.write);
        EXPECT_FLOAT_EQ(cop->Angry(), c.angry) << c.write;
        EXPECT_FLOAT_EQ(cone->ViewAngle(), c.angle) << c.write;
        ks::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        EXPECT_NEAR(block.GetColor(ks::Material::BASE_COLOR).r, c.red, 1e-4f) << c.write;
    }
    EXPECT_EQ(cop->DefaultFovAngle(), 90.0f);
}

TEST_F(PolicemanTest, PatrolsTowardTheWaypointHeHeadsFor)
{
    Make();
    EXPECT_TRUE(route->GetTween().IsPlaying());
    EXPECT_TRUE(Walk());
    // Six seconds is one second past the corner, just enough for the quarter turn to the east.
    Frames(6 * 60);  // past the first waypoint
    EXPECT_EQ(cop->NextWaypoint(), glm::vec3(10, 0, 10));
    EXPECT_NEAR(Yaw(), 90.0f, 1.0f) << "turned east at 90 degrees per second";
}

TEST_F(PolicemanTest, AlarmedHeStopsAndFacesTheThiefWhileAngerHolds)
{
    Make();
    cop->SetAngry(0.5f);
    Frames(30);
    const glm::vec3 stoppedAt = cop->GetTransform().Position();
    EXPECT_FALSE(route->GetTween().IsPlaying());
    EXPECT_FALSE(Walk());
    EXPECT_NEAR(Yaw(), 45.0f, 2.0f) << "half a second at 90 degrees per second";

    Frames(60);  // anger held: still alarmed
    // The thief stands at z = 0, so the offset to him is (10 - x, -z), and atan2 takes x first
    // because yaw is measured from +z. A policeman stopped at z = 0.1 must face about 90.6
    // degrees, so a plain 90 would miss the tolerance.
    const float towardThief = glm::degrees(std::atan2(10.0f - stoppedAt.x, -stoppedAt.z));
    EXPECT_NEAR(Yaw(), towardThief, 0.01f);
    EXPECT_EQ(cop->GetTransform().Position(), stoppedAt);
}

TEST_F(PolicemanTest, CalmingHeTurnsBackButWalksOnlyAtZero)
{
    Make();
    cop->SetAngry(0.6f);
    Frames(60);
    Calm& calm = ks::SceneObject::Create("Catch routine").AddComponent<Calm>();
    calm.cop = cop;
    calm.perSecond = 0.5f;
    Frames(60);  // 0.6 down to 0.1
    // Folds the yaw into a distance from north, so 350 counts as 10. Turning back from about 90
    // degrees takes one second, and the limit of 30 leaves a third of a second to spare.
    EXPECT_LT(Yaw() > 180 ? 360 - Yaw() : Yaw(), 30.0f) << "back toward the waypoint north";
    EXPECT_FALSE(route->GetTween().IsPlaying());
    EXPECT_FALSE(Walk());

    EXPECT_GT(cop->Angry(), 0.0f);

    // The remaining 0.1 is gone after about 12 frames at 0.5 per second, and the others give him
    // time to set off.
    Frames(15);  // down to 0
    EXPECT_TRUE(route->GetTween().IsPlaying());
    EXPECT_TRUE(Walk());
}

TEST_F(PolicemanTest, AfterTheRouteEndsHeNeverWalksAgain)
{
    Make();
    Frames(11 * 60);
    EXPECT_TRUE(cop->IsMovingFinished());
    EXPECT_FALSE(Walk());
    // Zero anger is what lets him walk on in the calming test, but here the finished route must
    // outweigh it.
    cop->SetAngry(0.0f);
    Frames(5);
    EXPECT_FALSE(Walk());
}

TEST_F(PolicemanTest, MoveToRunsTheArrestAndLeavesTheUpdateIdle)
{
    Make();
    int arrived = 0;
    cop->MoveTo({0, 0, -4}, [&] { ++arrived; });
    EXPECT_TRUE(GetAnimatorBool(animator, Policeman::RUN_PARAMETER));
    EXPECT_FALSE(route->GetTween().IsActive());
    // Full anger would normally turn him east to the thief. The yaw must stay 0 all the same, and
    // he does not turn to his target either, which lies behind him.
    cop->SetAngry(1.0f);
    Frames(62);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(GetAnimatorBool(animator, Policeman::RUN_PARAMETER));
    EXPECT_NEAR(cop->GetTransform().Position().z, -4.0f, 1e-4f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f) << "not turned, whatever the anger";
}

TEST_F(PolicemanTest, AnArrestRunOfAPolicemanWhoIsGoneCallsNothing)
{
    Make();
    int arrived = 0;
    cop->MoveTo({0, 0, -4}, [&] { ++arrived; });
    ks::Destroy(cop->GetObject());
    // Longer than the 62 frames in which the same run arrives in the test above, so a callback
    // that outlived him would have been counted.
    Frames(90);
    EXPECT_EQ(arrived, 0);
}

TEST_F(PolicemanTest, ACopSceneKeepsHisBodyUntilHeTurnsAngry)
{
    Make(true);
    // A cop trigger where he stands, whose scene lasts ten seconds.
    ks::SceneObject& spot = ks::SceneObject::Create({.name = "Spot", .active = false});
    spot.AddComponent<ks::BoxCollider>().SetTrigger(true);
    auto& scene = spot.AddComponent<ks::SceneTween>();
    scene.kind = ks::SceneTweenKind::RotateBy;
    scene.endValue = {0, 90, 0};
    scene.duration = 10.0f;
    // The scene must not start by itself, so that only the trigger he stands in can set it
    // playing.
    scene.autoPlay = false;
    spot.AddComponent<Thief::CopTrigger>().component = scene;
    spot.SetActive(true);
    // Facing away from his route shows whether his own update still turns him: in 30 frames it
    // could move him 45 degrees.
    cop->GetTransform().SetEulerAngles({0, 180, 0});
    Frames(30);
    ASSERT_TRUE(catcher->current) << "the scene plays";
    EXPECT_NEAR(Yaw(), 180.0f, 1e-3f) << "the scene drives him";

    cop->SetAngry(0.2f);
    Frames(1);
    EXPECT_FALSE(catcher->current) << "his anger stopped the scene";
    // The end of the scene must not set the route going again while he is still angry.
    EXPECT_FALSE(route->GetTween().IsPlaying());
    EXPECT_FALSE(Walk());
}

TEST_F(PolicemanTest, AStingWhenAngerRisesFromNothingAndACalmerToneWhenItIsGone)
{
    game_test::HeardSounds::ShipSoundsInto(assets);
    ks::Resources::SetRoot(assets.Path());
    game_test::HeardSounds heard{engine};
    Make();
    // Away from the origin, so a sound played at a default position would be noticed. No frame
    // runs after this, so he stays here and the sounds must come from SetAngry itself.
    cop->GetTransform().SetPosition({2, 0, 3});
    struct Step
    {
        float angry;
        std::size_t stings;
        std::size_t calms;
    };
    // The counts are running totals. Going from 0.3 to 0.8 to 0.2 adds nothing, a second 0 adds no
    // calm tone, and -1 counts as 0 and so brings the second one.
    const Step steps[] = {{0.3f, 1, 0}, {0.8f, 1, 0}, {0.2f, 1, 0}, {0.0f, 1, 1},
                          {0.0f, 1, 1}, {0.5f, 2, 1}, {-1.0f, 2, 2}};
    for (const Step& step : steps)
    {
        cop->SetAngry(step.angry);
        EXPECT_EQ(heard.Plays("alarm_sting").size(), step.stings) << step.angry;
        EXPECT_EQ(heard.Plays("calm_tone").size(), step.calms) << step.angry;
    }
    EXPECT_EQ(heard.Plays("alarm_sting")[0].params.position, glm::vec3(2, 0, 3));
    EXPECT_EQ(heard.Plays("calm_tone")[0].params.position, glm::vec3(2, 0, 3));
}

}  // namespace
