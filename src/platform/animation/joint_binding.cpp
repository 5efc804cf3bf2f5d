/*
 * Connects the entries of a pose to live transforms. Bind looks each layout path up once and
 * records its rest transform, and Apply then writes poses by index alone, so both lists must keep
 * the layout's order.
 */
#include "platform/animation/joint_binding.h"

#include <string>

#include "platform/debug_log.h"
#include "platform/engine/scene_object.h"

namespace ks
{

Transform* FindByPath(Transform& root, std::string_view path)
{
    Transform* at = &root;
    while (!path.empty() && at != nullptr)
    {
        const std::size_t slash = path.find('/');
        // Without a slash the count is npos and the whole rest is taken: "Hips/Spine" looks up
        // "Hips", then "Spine", and then the path is empty.
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

void JointBinding::Bind(Transform& root, const PoseLayout& layout, std::string_view owner)
{
    joints.clear();
    rest.assign(layout.Size(), JointTransform{});
    for (std::size_t i = 0; i < layout.Size(); ++i)
    {
        Transform* joint = FindByPath(root, layout.Paths()[i]);
        if (joint == nullptr)
        {
            Debug::LogWarning(std::string(owner) + ": no joint \"" + layout.Paths()[i] +
                              "\" below \"" + root.GetObject().Name() + "\"; it is not animated");
        }
        else
        {
            rest[i] = {joint->LocalPosition(), joint->LocalRotation(), joint->LocalScale()};
        }
        // Missing joints are stored too, as null, or every later joint would receive its
        // neighbour's transform.
        joints.emplace_back(joint);
    }
    bound = true;
}

void JointBinding::Apply(const JointPose& pose) const
{
    for (std::size_t i = 0; i < joints.size() && i < pose.size(); ++i)
    {
        if (Transform* joint = joints[i].Get())
        {
            joint->SetLocalPositionAndRotation(pose[i].position, pose[i].rotation);
            joint->SetLocalScale(pose[i].scale);
        }
    }
}

}  // namespace ks
