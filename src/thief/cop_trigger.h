// CopTrigger: a scripted moment of a policeman's patrol. It is a trigger
// volume on the patrol route carrying a scene tween (the little scene); the
// CopTriggerCatcher on a policeman who walks into it pauses his route, plays
// the scene and lets him walk on when it ends.
//
//     {"type": "CopTrigger", "fields": {"OnlyForThis": "Cop A", "component": "Bench"}}
//
//     co_await trigger.Play();   // the scene has played (or its tween is gone)
//
// OnlyForThis empty means every catcher reacts; set, only that one does.
#pragma once

#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/tween/scene_tween.h"

namespace Thief
{

class CopTriggerCatcher;

class CopTrigger : public ks::Component
{
public:
    // Scene-set: the only catcher that reacts (every one when empty) and the
    // scene played when a catcher reaches the trigger.
    ks::Ref<CopTriggerCatcher> OnlyForThis;
    ks::Ref<ks::SceneTween> component;

    // Plays the scene; ends when its tween has completed or has been killed,
    // at once when there is none.
    ks::Task<> Play();
    // Pauses the scene. Nothing in the game calls it; scenes may bind it.
    void Stop();
};

void Describe(ks::Fields<CopTrigger>& f);

}  // namespace Thief
