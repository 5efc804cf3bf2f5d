/*
 * Runs the scene tween component inside an engine, frame by frame, with its fields set in code or
 * read from a scene file. The component sits on one object and may move another: control calls
 * such as a restart find its tween by the object that owns it, while the motion shows on the
 * target. Frames last 1/60 s, so 30 of them cover the half second most of these tweens take.
 */
#include "platform/tween/scene_tween.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/math/rotation.h"
#include "platform/tween/engine_tweens.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class SceneTweenTest : public ks::testing::EngineFixture
{
protected:
    // Adds a half-second linear tween to an object that is switched off first, so that the fields
    // are in place before the component comes alive. The caller sets any further fields and must
    // then switch the object on, or the tween does not run.
    SceneTween& Scene(SceneObject& object, SceneTweenKind kind, const glm::vec3& end)
    {
        object.SetActive(false);
        SceneTween& scene = object.AddComponent<SceneTween>();
        scene.kind = kind;
        scene.endValue = end;
        scene.duration = 0.5f;
        scene.ease = Ease::Linear;
        return scene;
    }
};

TEST_F(SceneTweenTest, MovesItsTargetAndIsBoundToItsOwnObject)
{
    SceneObject& trigger = SceneObject::Create("Trigger");
    SceneObject& door = SceneObject::Create("Door");
    SceneTween& scene = Scene(trigger, SceneTweenKind::RotateBy, {0, 90, 0});
    scene.target = door.GetTransform();
    scene.delay = 0.5f;
    scene.autoPlay = false;
    scene.autoKill = false;
    trigger.SetActive(true);
    // One second is the delay plus the duration, so a tween that played by itself would have
    // turned the door by 90 degrees here.
    Frames(60);
    EXPECT_NEAR(Angle(door.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);

    // What a cop trigger does at each visit: rewind, delays included, then play.
    for (int visit = 0; visit < 2; ++visit)
    {
        // The count is 1 because the tween is bound to the trigger that owns it, although the door
        // is what it turns.
        EXPECT_EQ(Tweens().RestartTweensOf(&trigger), 1);
        scene.Play();
        // These 30 frames use up the delay of 0.5 s. The 15 after them are half the duration,
        // which gives 45 of the 90 degrees.
        Frames(30);
        EXPECT_NEAR(Angle(door.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);
        Frames(15);
        EXPECT_NEAR(Angle(door.GetTransform().Rotation(), FromEuler({0, 45, 0})), 0.0f, 1e-2f);
        scene.Pause();  // an alarm cuts the scene short: it holds where it is
        Frames(30);
        EXPECT_NEAR(Angle(door.GetTransform().Rotation(), FromEuler({0, 45, 0})), 0.0f, 1e-2f);
        EXPECT_FALSE(scene.GetTween().IsComplete());
        // Back to the start for the next visit: rotate-bys unwind what they added.
        Tweens().RestartTweensOf(&trigger);
        // Paused straight after the rewind, so it waits at its start until the next visit plays
        // it.
        scene.Pause();
        EXPECT_NEAR(Angle(door.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-2f);
    }
}

TEST_F(SceneTweenTest, KindsReachTheirEndValues)
{
    const struct
    {
        SceneTweenKind kind;
        glm::vec3 end;
    } cases[] = {{SceneTweenKind::Move, {1, 2, 3}},
                 {SceneTweenKind::LocalMove, {1, 2, 3}},
                 {SceneTweenKind::Rotate, {0, 270, 0}},
                 {SceneTweenKind::Scale, {2, 2, 2}}};
    // The parent's offset separates world from local: Move must end at (1, 2, 3), while LocalMove
    // ends at (6, 2, 3) in world space.
    SceneObject& parent = SceneObject::Create({.name = "Parent", .localPosition = {5, 0, 0}});
    for (const auto& c : cases)
    {
        SceneObject& object =
            SceneObject::Create({.name = "Object", .parent = &parent.GetTransform()});
        Scene(object, c.kind, c.end);
        object.SetActive(true);
        Frames(30);
        const Transform& t = object.GetTransform();
        switch (c.kind)
        {
            case SceneTweenKind::Move:
                EXPECT_EQ(t.Position(), c.end);
                break;
            case SceneTweenKind::LocalMove:
                EXPECT_EQ(t.Position(), c.end + glm::vec3(5, 0, 0));
                break;
            case SceneTweenKind::Rotate:
                // Orientations are compared, so it makes no difference which way round the tween
                // went to reach 270 degrees.
                EXPECT_NEAR(Angle(t.Rotation(), FromEuler(c.end)), 0.0f, 1e-2f);
                break;
            default:
                EXPECT_EQ(t.LocalScale(), c.end);
                break;
        }
    }
}

TEST_F(SceneTweenTest, DiesWithItsTarget)
{
    SceneObject& trigger = SceneObject::Create("Trigger");
    SceneObject& door = SceneObject::Create("Door");
    SceneTween& scene = Scene(trigger, SceneTweenKind::Move, {0, 0, 5});
    scene.target = door.GetTransform();
    trigger.SetActive(true);
    Frames(5);
    // The trigger that owns the component stays alive; losing the door alone has to end the tween.
    Destroy(door);
    Frames(2);
    EXPECT_FALSE(scene.GetTween().IsActive());
}

// Both components as a scene file names them: a patrol route and a door
// that the trigger swings.
TEST_F(SceneTweenTest, ReadFromASceneFile)
{
    ks::testing::AssetFolder assets;
    assets.Write("scenes/Yard.scene", R"({"objects": [
      {"name": "Cop", "components": [{"type": "TweenPath", "fields": {
         "waypoints": [[0, 0, 2], [2, 0, 2]], "duration": 2, "speedBased": true,
         "ease": "Linear", "closed": true, "loops": -1}}]},
      {"name": "Door"},
      {"name": "Trigger", "components": [{"type": "SceneTween", "fields": {
         "kind": "Move", "target": "Door", "endValue": [0, 3, 0], "duration": 1,
         "ease": "Linear", "autoPlay": false, "autoKill": false}}]}
    ]})");
    Resources::SetRoot(assets.Path());
    SceneFiles::Install(engine.Scenes());
    SceneLoad load = engine.Scenes().LoadSceneAsync("scenes/Yard.scene", LoadMode::Single);
    Frames(2);
    // The root is shared by the whole process. It is replaced before the assertion, because a
    // failed ASSERT returns from the test and would leave this folder set for later ones.
    Resources::SetRoot({});
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    SceneObject* cop = load.GetScene()->FindObject("Cop");
    SceneObject* door = load.GetScene()->FindObject("Door");
    SceneObject* trigger = load.GetScene()->FindObject("Trigger");
    ASSERT_TRUE(cop && door && trigger);

    // Measured from here rather than from the origin, as the cop may already have moved during the
    // frames spent loading.
    const glm::vec3 copStart = cop->GetTransform().Position();
    Frames(30);  // 1 unit of the 6-unit loop at 2 per second
    EXPECT_NEAR(glm::length(cop->GetTransform().Position() - copStart), 1.0f, 0.05f);
    EXPECT_EQ(door->GetTransform().Position(), glm::vec3(0.0f));
    // With autoPlay off the door has stayed put so far. Half of the 1 s tween then lifts it by 1.5
    // of 3.
    trigger->GetComponent<SceneTween>()->Play();
    Frames(30);
    EXPECT_NEAR(door->GetTransform().Position().y, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace ks
