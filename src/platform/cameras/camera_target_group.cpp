/*
 * Keeps the list of targets and turns it into GroupMember values for MeasureGroup whenever Bounds
 * is called. Nothing is cached, so a moved transform or an edited weight counts from the next
 * call.
 */
#include "platform/cameras/camera_target_group.h"

#include <algorithm>

#include "platform/engine/component_registry.h"

namespace ks
{

void CameraTargetGroup::AddMember(Transform& transform, float weight, float radius)
{
    targets.push_back({transform, weight, radius});
}

void CameraTargetGroup::RemoveMember(const Transform& transform)
{
    // Entries whose transform is gone yield null here and so never match; they stay in the list.
    std::erase_if(targets,
                  [&](const Target& target) { return target.transform.Get() == &transform; });
}

GroupBounds CameraTargetGroup::Bounds() const
{
    std::vector<GroupMember> members;
    members.reserve(targets.size());
    for (const Target& target : targets)
    {
        if (const Transform* transform = target.transform.Get())
        {
            members.push_back({transform->Position(), target.weight, target.radius});
        }
    }
    // If no target still has its transform, the list is empty and the result comes back with valid
    // false.
    return MeasureGroup(members);
}

void Describe(Fields<CameraTargetGroup::Target>& fields)
{
    fields.Field("transform", &CameraTargetGroup::Target::transform)
        .Field("weight", &CameraTargetGroup::Target::weight)
        .Field("radius", &CameraTargetGroup::Target::radius, {.min = 0});
}

void Describe(Fields<CameraTargetGroup>& fields)
{
    fields.Field("targets", &CameraTargetGroup::targets);
}

static const ComponentType<CameraTargetGroup> CAMERA_TARGET_GROUP_COMPONENT("CameraTargetGroup");

}  // namespace ks
