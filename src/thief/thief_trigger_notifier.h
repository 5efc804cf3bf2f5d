// ThiefTriggerNotifier: turns the contacts of the thief's trigger volume into
// the hub's TriggerEntered and TriggerExited events. It sits on a direct
// child of the thief that carries a trigger collider; the sender of each
// event is the thief's transform (the child's parent), the argument the
// other collider of the contact.
//
//     {"name": "Thief", "components": [...], "children": [
//       {"name": "Reach", "components": [
//         {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
//         {"type": "ThiefTriggerNotifier"}]}]}
//
// A notifier on a root object has no thief to speak for and raises nothing.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/physics/collider.h"

namespace Thief
{

class ThiefTriggerNotifier : public ks::Component
{
protected:
    void OnTriggerEnter(ks::Collider& other) override;
    void OnTriggerExit(ks::Collider& other) override;
};

void Describe(ks::Fields<ThiefTriggerNotifier>& f);

}  // namespace Thief
