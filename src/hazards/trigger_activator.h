// TriggerActivator: a trigger volume on the track that runs an event list
// set in the scene when the bicycle passes through it. The bicycle's
// obstacle catcher invokes Activated directly on contact; Activate() does the
// same for callers in code or data.
//
//     {"type": "TriggerActivator", "fields": {"Activated": [
//       {"target": "Jumper", "component": "JumperPoliceman", "operation": "Jump"}]}}
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event_list.h"
#include "platform/engine/field.h"

class TriggerActivator : public ks::Component
{
public:
    ks::EventList Activated;

    // Invokes Activated when it has entries.
    void Activate();
};

void Describe(ks::Fields<TriggerActivator>& f);
