// Poses: the local transforms of the animated joints of a figure at one
// moment. A PoseLayout lists the joints by their path below the animated
// object ("Hips/Spine/Head"; "" is the object itself); a JointPose holds one
// JointTransform per joint of its layout, in the same order, so sampling a
// clip and blending two poses are plain loops with no name look-ups.
//
//     ks::PoseLayout layout;
//     ks::ClipBinding walk = layout.Bind(walkClip);
//     ks::JointPose pose = rest;                 // the figure as built
//     walkClip.Sample(0.25f, walk, pose);   // keyed channels replaced
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks
{

class AnimationClip;

struct JointTransform
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

using JointPose = std::vector<JointTransform>;

// For each track of a clip, the index of its joint in a layout.
using ClipBinding = std::vector<std::size_t>;

class PoseLayout
{
public:
    // The joint's index, adding it when it is new.
    std::size_t Add(std::string_view path);
    std::optional<std::size_t> Find(std::string_view path) const;
    const std::vector<std::string>& Paths() const { return paths; }
    std::size_t Size() const { return paths.size(); }

    // Adds the clip's joints and returns where each of its tracks writes.
    ClipBinding Bind(const AnimationClip& clip);

private:
    std::vector<std::string> paths;
};

// from blended toward to by weight (0..1, clamped): positions and scales
// linearly, rotations along the shorter arc. All three poses have the same
// size; out may be either input.
void BlendPoses(const JointPose& from, const JointPose& to, float weight, JointPose& out);

}  // namespace ks
