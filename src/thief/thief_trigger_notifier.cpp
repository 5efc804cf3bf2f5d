/*
 * Forwards the start and end of each contact with this object's trigger to the matching hub event,
 * both through one helper so that sender and argument are built alike.
 */
#include "thief/thief_trigger_notifier.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"
#include "thief/events.h"

namespace Thief
{

namespace
{

void Raise(EventList<TriggerEventArgs>& list, ks::Component& notifier, ks::Collider& other)
{
    ks::Transform* thief = notifier.GetTransform().Parent();
    // The parent is checked before it serves as the sender, and the arguments are built only when
    // somebody listens.
    if (thief == nullptr || !list.HasListeners())
    {
        return;
    }
    list.Invoke(thief, TriggerEventArgs(ks::Ref<ks::Collider>(&other)));
}

}  // namespace

void ThiefTriggerNotifier::OnTriggerEnter(ks::Collider& other)
{
    Raise(Events::Instance().TriggerEntered, *this, other);
}

void ThiefTriggerNotifier::OnTriggerExit(ks::Collider& other)
{
    Raise(Events::Instance().TriggerExited, *this, other);
}

void Describe(ks::Fields<ThiefTriggerNotifier>&)
{
}

namespace
{
const ks::ComponentType<ThiefTriggerNotifier> THIEF_TRIGGER_NOTIFIER_COMPONENT(
    "ThiefTriggerNotifier");
}

}  // namespace Thief
