#include "thief/cop_trigger.h"

#include "platform/engine/component_registry.h"
#include "thief/cop_trigger_catcher.h"

namespace Thief
{

ks::Task<> CopTrigger::Play()
{
    if (!component)
    {
        co_return;
    }
    component->Play();
    // The tween handle is taken before the wait; nothing of this trigger is
    // touched afterwards, so the trigger may be gone when it ends.
    co_await component->GetTween().Completion();
}

void CopTrigger::Stop()
{
    if (component)
    {
        component->Pause();
    }
}

void Describe(ks::Fields<CopTrigger>& f)
{
    f.Field("OnlyForThis", &CopTrigger::OnlyForThis)
        .Field("component", &CopTrigger::component)
        .Operation("Stop", &CopTrigger::Stop);
}

namespace
{
const ks::ComponentType<CopTrigger> COP_TRIGGER_COMPONENT("CopTrigger");
}

}  // namespace Thief
