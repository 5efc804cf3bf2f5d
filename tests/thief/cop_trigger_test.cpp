/*
 * Sends policemen along a route into triggers that play a small scene, and checks that they stop
 * for it and walk on afterwards. MakePatrol() builds one independent set of policeman, route,
 * trigger and door; the tests step frames until the catcher's current trigger is set, then read
 * the route's tween, the walk flag and the door's yaw. That reference marks a scene in progress:
 * it is empty before the touch, after the scene has run out and after Stop(). The later tests cut
 * a scene short by a call, by an alarm and by unloading.
 */
#include "thief/cop_trigger.h"

#include <gtest/gtest.h>

#include "actors/actor_fixture.h"
#include "actors/policeman.h"
#include "actors/thief_player.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/physics/shape_colliders.h"
#include "platform/tween/scene_tween.h"
#include "thief/cop_trigger_catcher.h"

namespace
{

using actors_testing::ActorFixture;
using ks::SceneObject;
using Thief::CopTrigger;
using Thief::CopTriggerCatcher;

float Yaw(const ks::Transform& t)
{
    return ks::ToEuler(t.Rotation()).y;
}

// One patrol: a policeman walking north from `origin` at 2 units a second,
// with a catcher on his route, and a cop trigger 4 units ahead whose scene
// turns a door by 90 degrees over one second. His animator sits on his own
// object, or on a body below it as the level's policemen carry theirs.
enum class AnimatorOn
{
    Cop,
    Body,
};

// Plain pointers into the loaded scene, which owns the objects; they must not be followed once
// that scene is unloaded.
struct Patrol
{
    SceneObject* cop = nullptr;
    Policeman* policeman = nullptr;
    CopTriggerCatcher* catcher = nullptr;
    ks::TweenPath* route = nullptr;
    ks::Animator* animator = nullptr;
    CopTrigger* trigger = nullptr;
    ks::SceneTween* scene = nullptr;
    SceneObject* door = nullptr;

    bool Walk() const { return GetAnimatorBool(animator, CopTriggerCatcher::WALK_PARAMETER); }
    float DoorYaw() const { return Yaw(door->GetTransform()); }
};

// The policeman and the trigger are created inactive and switched on at the very end, so their
// components do not come to life before the links between them are set.
Patrol MakePatrol(glm::vec3 origin, AnimatorOn animatorOn = AnimatorOn::Cop)
{
    Patrol p;
    p.cop = &SceneObject::Create({.name = "Cop", .active = false, .localPosition = origin});
    p.catcher = &p.cop->AddComponent<CopTriggerCatcher>();
    p.route = &p.cop->AddComponent<ks::TweenPath>();
    // The route leads from origin through z + 10 to z + 20, so 20 units in 10 s with linear easing
    // give the steady 2 units a second the tests count on.
    p.route->waypoints = {origin + glm::vec3(0, 0, 10), origin + glm::vec3(0, 0, 20)};
    p.route->duration = 10.0f;
    p.route->ease = ks::Ease::Linear;
    p.catcher->rootPath = p.route;
    p.cop->AddComponent<ks::SphereCollider>().SetTrigger(true);
    p.policeman = &p.cop->AddComponent<Policeman>();
    p.policeman->path = p.route;
    p.animator = &actors_testing::AddAnimator(
        animatorOn == AnimatorOn::Cop
            ? *p.cop
            : SceneObject::Create({.name = "Figure", .parent = &p.cop->GetTransform()}));
    p.policeman->SetAnimator(p.animator);

    // The door stands 3 units beside the route. It has no collider, so it serves purely as
    // something whose yaw shows how far the scene has played.
    p.door = &SceneObject::Create({.name = "Door", .localPosition = origin + glm::vec3(3, 0, 4)});
    SceneObject& spot = SceneObject::Create(
        {.name = "Cop Trigger", .active = false, .localPosition = origin + glm::vec3(0, 0, 4)});
    auto& box = spot.AddComponent<ks::BoxCollider>();
    box.SetTrigger(true);
    box.SetStatic(true);
    p.scene = &spot.AddComponent<ks::SceneTween>();
    p.scene->kind = ks::SceneTweenKind::RotateBy;
    p.scene->target = p.door->GetTransform();
    p.scene->endValue = {0, 90, 0};
    p.scene->duration = 1.0f;
    p.scene->ease = ks::Ease::Linear;
    // The scene must wait for the catcher to play it, and its tween must outlive the first run so
    // that a second visit can rewind it.
    p.scene->autoPlay = false;
    p.scene->autoKill = false;
    p.trigger = &spot.AddComponent<CopTrigger>();
    p.trigger->component = p.scene;
    spot.SetActive(true);
    p.cop->SetActive(true);
    return p;
}

class CopTriggerTest : public ActorFixture
{
protected:
    // Steps until the catcher has a scene playing; false after 5 s without.
    bool UntilPlaying(const Patrol& p)
    {
        return runner.RunUntil([&] { return bool(p.catcher->current); }, 300);
    }
};

TEST_F(CopTriggerTest, ACatcherPlaysTheTriggersMeantForHimAndWalksThroughTheOthers)
{
    struct Case
    {
        const char* onlyForThis;
        bool plays;
    };
    const Case cases[] = {{"nobody", true}, {"this catcher", true}, {"another catcher", false}};
    std::vector<Patrol> patrols;
    CopTriggerCatcher& other = SceneObject::Create("Other Cop").AddComponent<CopTriggerCatcher>();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        // Patrols stand 20 units apart in x and walk along z, so no policeman reaches a trigger of
        // another patrol.
        patrols.push_back(MakePatrol({20.0f * static_cast<float>(i), 0, 0}));
    }
    patrols[1].trigger->OnlyForThis = patrols[1].catcher;
    patrols[2].trigger->OnlyForThis = other;

    // 4 units ahead at 2 units a second: the colliders touch after 1.5 s.
    ASSERT_TRUE(UntilPlaying(patrols[0]));
    // The three patrols walk in step, so once the first has touched his trigger the others have
    // reached theirs too, and all can be checked on this frame.
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Patrol& p = patrols[i];
        SCOPED_TRACE(cases[i].onlyForThis);
        EXPECT_EQ(p.catcher->current.Get(), cases[i].plays ? p.trigger : nullptr);
        EXPECT_EQ(p.route->GetTween().IsPlaying(), !cases[i].plays);
        EXPECT_EQ(p.Walk(), !cases[i].plays);
    }
    const glm::vec3 stoppedAt = patrols[0].cop->GetTransform().Position();

    // The scene lasts 60 frames: 55 are still inside it, and the 7 that follow bring the total to
    // 62, just past its end.
    Frames(55);  // within the scene's second
    EXPECT_EQ(patrols[0].cop->GetTransform().Position(), stoppedAt) << "he waits for the scene";
    Frames(7);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Patrol& p = patrols[i];
        SCOPED_TRACE(cases[i].onlyForThis);
        // The third door is still at 0 because its trigger was meant for another catcher, whose
        // policeman walked through without playing it.
        EXPECT_NEAR(p.DoorYaw(), cases[i].plays ? 90.0f : 0.0f, 1e-3f);
        EXPECT_FALSE(p.catcher->current) << "the scene is over";
        EXPECT_TRUE(p.route->GetTween().IsPlaying());
        EXPECT_TRUE(p.Walk());
    }
    // The position is compared one frame later, as the route may have resumed on the very frame
    // the scene ended.
    Frames(1);
    EXPECT_GT(patrols[0].cop->GetTransform().Position().z, stoppedAt.z) << "walks on";
}

TEST_F(CopTriggerTest, ABodyBelowThePolicemanStandsForTheSceneAndWalksOnAfterIt)
{
    Patrol p = MakePatrol({}, AnimatorOn::Body);
    ASSERT_TRUE(UntilPlaying(p));
    EXPECT_FALSE(p.Walk());
    // Two frames more than the scene's second. The animator sits on a child here, so the flag
    // shows that the catcher reaches it there as well.
    Frames(62);
    ASSERT_FALSE(p.catcher->current);
    EXPECT_TRUE(p.Walk());
}

TEST_F(CopTriggerTest, EachVisitRewindsTheSceneToItsStart)
{
    Patrol p = MakePatrol({});
    ASSERT_TRUE(UntilPlaying(p));
    Frames(70);
    ASSERT_FALSE(p.catcher->current);
    // He comes back: the route walks him through the trigger again.
    p.route->Pause();
    // Back to 6 units before the trigger. The two frames that follow let the colliders be seen
    // apart, so that walking in again counts as a new touch.
    p.cop->GetTransform().SetPosition({0, 0, -2});
    Frames(2);
    p.route->Restart(false);
    ASSERT_TRUE(UntilPlaying(p));
    Frames(30);
    // Half of 90 degrees is 45. A scene that had not been rewound would leave the door at 90 or
    // beyond. At 1.5 degrees a frame the tolerance of 4 allows for under three frames of delay.
    EXPECT_NEAR(p.DoorYaw(), 45.0f, 4.0f) << "rewound to 0 and played half of it again";
}

TEST_F(CopTriggerTest, StopCutsTheSceneShortWithinTheCall)
{
    Patrol p = MakePatrol({});
    p.catcher->Stop();  // nothing plays: nothing happens
    EXPECT_TRUE(p.route->GetTween().IsPlaying());
    ASSERT_TRUE(UntilPlaying(p));
    Frames(30);
    const float halfway = p.DoorYaw();
    EXPECT_NEAR(halfway, 45.0f, 2.0f);

    // No frame is stepped between this call and the next three checks, so everything Stop()
    // changes has to be done when it returns.
    p.catcher->Stop();
    EXPECT_FALSE(p.catcher->current);
    EXPECT_TRUE(p.route->GetTween().IsPlaying());
    EXPECT_TRUE(p.Walk());
    // Twice the half second the scene had left, so a tween that was still running would have
    // carried the door on to 90.
    Frames(60);
    EXPECT_FLOAT_EQ(p.DoorYaw(), halfway) << "the scene stays paused where it was";
    EXPECT_FALSE(p.catcher->current);
    p.catcher->Stop();  // a second Stop finds nothing to stop
    EXPECT_TRUE(p.route->GetTween().IsPlaying());
}

TEST_F(CopTriggerTest, TheAlarmedPolicemanEndsTheSceneFacesTheThiefAndPatrolsOnceCalm)
{
    Patrol p = MakePatrol({});
    // The thief stands behind the policeman, who walks towards +z, so facing him means a yaw of
    // 180.
    SceneObject::Create({.name = "Thief", .localPosition = {0, 0, -7}}).AddComponent<ThiefPlayer>();
    ASSERT_TRUE(UntilPlaying(p));
    ks::Transform& body = p.cop->GetTransform();
    // Turned by hand away from the route's yaw of 0, so that any turning towards the route during
    // the scene would show.
    body.SetEulerAngles({0, 90, 0});
    Frames(20);
    EXPECT_NEAR(Yaw(body), 90.0f, 1e-3f) << "while the scene plays he does not turn to his route";

    p.policeman->SetAngry(0.5f);
    Frames(1);
    EXPECT_FALSE(p.catcher->current);
    EXPECT_FALSE(p.scene->GetTween().IsPlaying()) << "the scene paused where it was";
    EXPECT_FALSE(p.route->GetTween().IsPlaying()) << "he stands";
    EXPECT_FALSE(p.Walk());
    // A second to turn from 90 to 180; the check allows 2 degrees because the turn need not have
    // settled exactly.
    Frames(60);
    EXPECT_NEAR(Yaw(body), 180.0f, 2.0f) << "he faces the thief to the south";
    // Taken after the alarm has cut the scene, to be compared once he is calm: the door has to
    // stay at this partial angle.
    const float doorYaw = p.DoorYaw();

    p.policeman->SetAngry(0.0f);
    Frames(2);
    EXPECT_TRUE(p.route->GetTween().IsPlaying()) << "calm again, he walks his route";
    EXPECT_TRUE(p.Walk());
    EXPECT_FLOAT_EQ(p.DoorYaw(), doorYaw) << "the cut scene does not resume";
}

TEST_F(CopTriggerTest, AnUnloadedSceneEndsAPlayingSceneWithoutTouchingWhatIsGone)
{
    Patrol p = MakePatrol({});
    ASSERT_TRUE(UntilPlaying(p));
    Frames(10);
    // A Ref turns empty when its object is destroyed, so it can still be asked after the unload,
    // when the pointers in p can not.
    const ks::Ref<CopTriggerCatcher> catcher = p.catcher;
    ks::Scenes().UnloadScene(p.cop->GetScene());
    // With the 10 frames before, this goes well past the scene's 60, so a completion callback left
    // behind would run in here and log an error.
    Frames(90);
    EXPECT_FALSE(catcher);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

}  // namespace
