#include "platform/cameras/camera_target_group.h"

#include <algorithm>

namespace ks
{

void CameraTargetGroup::AddMember(Transform& transform, float weight, float radius)
{
    targets.push_back({transform, weight, radius});
}

void CameraTargetGroup::RemoveMember(const Transform& transform)
{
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
    return MeasureGroup(members);
}

void Describe(Fields<CameraTargetGroup>&)
{
    // Members are transforms of the scene; they are set by the game's code.
}

}  // namespace ks
