// JointBinding: the transforms a pose drives, found by path below the
// animated object once, and the pose they had when found (the rest pose:
// channels a clip does not key stay there). Animator and ClipPlayer use one
// each.
//
//     ks::JointBinding joints;
//     joints.Bind(GetTransform(), layout, ShownPlace(*this));
//     joints.Apply(pose);
#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/pose.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace ks
{

class JointBinding
{
public:
    // A path names children by name from root down, split by '/'; "" is root
    // itself. A path with no such child is skipped, with one warning naming
    // owner and the path.
    void Bind(Transform& root, const PoseLayout& layout, std::string_view owner);
    bool Bound() const { return bound; }

    const JointPose& Rest() const { return rest; }
    // Sets the local position, rotation and scale of every joint still alive.
    void Apply(const JointPose& pose) const;

private:
    std::vector<Ref<Transform>> joints;
    JointPose rest;
    bool bound = false;
};

// The transform at path below root, or null.
Transform* FindByPath(Transform& root, std::string_view path);

}  // namespace ks
