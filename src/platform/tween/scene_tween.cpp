/*
 * Builds one tween from a component's fields when it awakes and kills it when the component is
 * destroyed. Make chooses the transform tween for the kind, and Awake then sets its binding and
 * timing. The fields are read at that moment, so later changes to them leave the tween as it was
 * built.
 */
#include "platform/tween/scene_tween.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_names.h"

namespace ks
{
namespace
{

Tween Make(SceneTweenKind kind, Transform& moved, const glm::vec3& end, float duration)
{
    switch (kind)
    {
        case SceneTweenKind::Move:
            return MoveTo(moved, end, duration);
        case SceneTweenKind::LocalMove:
            return MoveLocalTo(moved, end, duration);
        case SceneTweenKind::Rotate:
            return RotateTo(moved, end, duration);
        case SceneTweenKind::RotateBy:
            return RotateBy(moved, end, duration);
        case SceneTweenKind::Scale:
            return ScaleTo(moved, end, duration);
    }
    // Reached just for a value outside the enum, which is treated as a world move.
    return MoveTo(moved, end, duration);
}

}  // namespace

void SceneTween::Awake()
{
    Transform& moved = target ? *target : GetTransform();
    // Replaces the binding that the transform tween came with. The tween belongs to this
    // component's object even when another object's transform moves, and it needs both the
    // component and that transform to be alive.
    TweenTarget binding{&GetObject(), [self = Ref<SceneTween>(this), moving = Ref<Transform>(moved)]
                        { return self.IsAlive() && moving.IsAlive(); }};
    tween = Make(kind, moved, endValue, duration)
                .SetTarget(std::move(binding))
                .SetDelay(delay)
                .SetEase(ease)
                .SetLoops(loops, loopType)
                .SetAutoKill(autoKill);
    if (!autoPlay)
    {
        // The tween is fully set up before it is paused, so a later Play needs no further
        // preparation.
        tween.Pause();
    }
}

void SceneTween::OnDestroy()
{
    tween.Kill();
}

void Describe(Fields<SceneTween>& fields)
{
    fields.Field("kind", &SceneTween::kind)
        .Field("target", &SceneTween::target)
        .Field("endValue", &SceneTween::endValue)
        .Field("duration", &SceneTween::duration, {.min = 0})
        .Field("delay", &SceneTween::delay, {.min = 0})
        .Field("ease", &SceneTween::ease)
        .Field("loops", &SceneTween::loops, {.min = -1})
        .Field("loopType", &SceneTween::loopType)
        .Field("autoPlay", &SceneTween::autoPlay)
        .Field("autoKill", &SceneTween::autoKill)
        .Operation("Play", &SceneTween::Play)
        .Operation("Pause", &SceneTween::Pause)
        .Operation("Restart", &SceneTween::Restart);
}

static const ComponentType<SceneTween> SCENE_TWEEN_COMPONENT("SceneTween");

}  // namespace ks
