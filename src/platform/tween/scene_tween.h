// SceneTween: one tween authored in a scene: a kind, an end value and timing,
// on this object's transform or on a target's. Scripted moments (a cop
// trigger's little scene) are made of these.
//
// The tween is made when the component awakes and is bound to this
// component's object, so Tweens().RestartTweensOf(&object) rewinds it (start
// delays included); it dies with this component or with its target. Keep
// autoKill off for a tween that is to be replayed: a discarded tween cannot
// be restarted.
//
//     auto& scene = trigger.AddComponent<ks::SceneTween>();
//     scene.kind = ks::SceneTweenKind::RotateBy;
//     scene.endValue = {0, 90, 0};
//     scene.autoKill = false;
//     ...
//     scene.Restart();
//     scene.GetTween().WhenDone([] { ... });
#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace ks
{

enum class SceneTweenKind
{
    Move,       // world position to endValue
    LocalMove,  // local position to endValue
    Rotate,     // to world Euler angles endValue, the shortest way
    RotateBy,   // by Euler angles endValue about the world axes
    Scale,      // local scale to endValue
};

class SceneTween : public Component
{
public:
    SceneTweenKind kind = SceneTweenKind::Move;
    // Whose transform moves; this object's own when null.
    Ref<Transform> target;
    glm::vec3 endValue{0.0f};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = DEFAULT_EASE;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool autoKill = true;

    Tween GetTween() const { return tween; }
    void Play() { tween.Play(); }
    void Pause() { tween.Pause(); }
    void Restart() { tween.Restart(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Tween tween;
};

constexpr auto EnumNames(SceneTweenKind)
{
    return std::array{EnumName<SceneTweenKind>{"Move", SceneTweenKind::Move},
                      EnumName<SceneTweenKind>{"LocalMove", SceneTweenKind::LocalMove},
                      EnumName<SceneTweenKind>{"Rotate", SceneTweenKind::Rotate},
                      EnumName<SceneTweenKind>{"RotateBy", SceneTweenKind::RotateBy},
                      EnumName<SceneTweenKind>{"Scale", SceneTweenKind::Scale}};
}

void Describe(Fields<SceneTween>& fields);

}  // namespace ks
