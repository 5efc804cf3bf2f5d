/*
 * Passes a call on to the scene-set event list, and registers both the list and the call so that
 * scene data can reach them.
 */
#include "hazards/trigger_activator.h"

#include "platform/engine/component_registry.h"

void TriggerActivator::Activate()
{
    if (!Activated.Empty())
    {
        Activated.Invoke();
    }
}

void Describe(ks::Fields<TriggerActivator>& f)
{
    f.Field("Activated", &TriggerActivator::Activated);
    f.Operation("Activate", &TriggerActivator::Activate);
}

namespace
{
const ks::ComponentType<TriggerActivator> TRIGGER_ACTIVATOR_COMPONENT("TriggerActivator");
}
