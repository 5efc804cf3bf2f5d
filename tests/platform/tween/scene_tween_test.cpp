#include "platform/tween/scene_tween.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/math/rotation.h"
#include "platform/tween/engine_tweens.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class SceneTweenTest : public ks::testing::EngineFixture
{
protected:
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
    Frames(60);
    EXPECT_NEAR(Angle(door.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);

    // What a cop trigger does at each visit: rewind, delays included, then play.
    for (int visit = 0; visit < 2; ++visit)
    {
        EXPECT_EQ(Tweens().RestartTweensOf(&trigger), 1);
        scene.Play();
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
    Destroy(door);
    Frames(2);
    EXPECT_FALSE(scene.GetTween().IsActive());
}

}  // namespace
}  // namespace ks
