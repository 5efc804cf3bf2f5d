// CameraTargetGroup: a set of transforms that a virtual camera frames as
// one: each member pulls the group's centre by its weight and needs its
// radius of room around it.
//
//     auto& group = arrest.AddComponent<ks::CameraTargetGroup>();
//     group.targets = {{thief.GetTransform(), 0.7f, 0.0f}, {cop.GetTransform(), 0.3f, 0.0f}};
//     camera.targetGroup = group;
//
// Members whose transform is gone are left out of the measure.
#pragma once

#include <vector>

#include "platform/cameras/group_framing.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace ks
{

class CameraTargetGroup : public Component
{
public:
    struct Target
    {
        Ref<Transform> transform;
        float weight = 1.0f;
        float radius = 0.0f;
    };

    // In the order given; the whole list may be replaced at any time.
    std::vector<Target> targets;

    void AddMember(Transform& transform, float weight, float radius);
    // Removes every entry of transform.
    void RemoveMember(const Transform& transform);

    // The weighted centre and reach of the live members, now.
    GroupBounds Bounds() const;
};

// A member reads as {"transform": "path/to/object", "weight": 0.7, "radius": 0}.
void Describe(Fields<CameraTargetGroup::Target>& fields);
void Describe(Fields<CameraTargetGroup>& fields);

}  // namespace ks
