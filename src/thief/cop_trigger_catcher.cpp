#include "thief/cop_trigger_catcher.h"

#include "actors/actor_animation.h"
#include "platform/animation/animator.h"
#include "platform/async/waits.h"
#include "platform/async/when.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/tween_manager.h"

namespace Thief
{

void CopTriggerCatcher::Stop()
{
    if (!tokenSource)
    {
        return;
    }
    if (current && current->component)
    {
        current->component->Pause();
    }
    // The sequence clears tokenSource inside Cancel; this copy keeps the
    // source alive until Cancel has returned.
    const std::shared_ptr<ks::CancellationSource> source = tokenSource;
    source->Cancel();
}

void CopTriggerCatcher::OnTriggerEnter(ks::Collider& other)
{
    CopTrigger* trigger = other.GetObject().GetComponent<CopTrigger>();
    if (trigger == nullptr || (trigger->OnlyForThis && trigger->OnlyForThis.Get() != this))
    {
        return;
    }
    tokenSource = std::make_shared<ks::CancellationSource>();
    PlayScene(trigger, tokenSource).Forget();
}

ks::Task<> CopTriggerCatcher::PlayScene(ks::Ref<CopTrigger> trigger,
                                        std::shared_ptr<ks::CancellationSource> source)
{
    const ks::Ref<CopTriggerCatcher> self = this;
    current = trigger;
    if (rootPath)
    {
        rootPath->Pause();
    }
    SetWalk(false);
    ks::Tweens().RestartTweensOf(&trigger->GetObject());
    try
    {
        // Either way the scene is over: played out, or cut short by Stop.
        co_await ks::WhenAny(trigger->Play(), ks::WaitForCancellation(source->Token()));
    }
    catch (const ks::OperationCanceled&)
    {
        // Only when the waits themselves were torn down (the engine went);
        // the checks below then find everything gone.
    }
    if (!self)
    {
        co_return;  // the policeman went with his scene: nothing left to resume
    }
    SetWalk(true);
    if (rootPath)
    {
        rootPath->Play();
    }
    tokenSource = nullptr;
    current = nullptr;
}

void CopTriggerCatcher::SetWalk(bool walk)
{
    // The animator of the catcher's own object, or else of the body below
    // it: the policeman template carries its figure and animator on a child.
    SetAnimatorBool(GetObject().GetComponentInChildren<ks::Animator>(), WALK_PARAMETER, walk);
}

void Describe(ks::Fields<CopTriggerCatcher>& f)
{
    f.Field("rootPath", &CopTriggerCatcher::rootPath).Operation("Stop", &CopTriggerCatcher::Stop);
}

namespace
{
const ks::ComponentType<CopTriggerCatcher> COP_TRIGGER_CATCHER_COMPONENT("CopTriggerCatcher");
}

}  // namespace Thief
