/*
 * Gives joint paths stable indices and blends poses that share them. Bind passes each track's path
 * through Add, so clips bound to one layout agree on the index of a joint they have in common.
 */
#include "platform/animation/pose.h"

#include <algorithm>
#include <cassert>
#include <glm/common.hpp>

#include "platform/animation/animation_clip.h"

namespace ks
{

std::size_t PoseLayout::Add(std::string_view path)
{
    // A known path keeps its index, so two tracks with the same path write to the same joint.
    if (const auto existing = Find(path))
    {
        return *existing;
    }
    paths.emplace_back(path);
    return paths.size() - 1;
}

std::optional<std::size_t> PoseLayout::Find(std::string_view path) const
{
    const auto found = std::find(paths.begin(), paths.end(), path);
    if (found == paths.end())
    {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - paths.begin());
}

ClipBinding PoseLayout::Bind(const AnimationClip& clip)
{
    ClipBinding binding;
    binding.reserve(clip.Tracks().size());
    for (const ClipTrack& track : clip.Tracks())
    {
        binding.push_back(Add(track.path));
    }
    return binding;
}

void BlendPoses(const JointPose& from, const JointPose& to, float weight, JointPose& out)
{
    assert(from.size() == to.size() && "poses of one layout have one size");
    const float w = std::clamp(weight, 0.0f, 1.0f);
    // Changes nothing when out is also an input, as the sizes are equal; each element is then read
    // before it is overwritten.
    out.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
    {
        out[i].position = glm::mix(from[i].position, to[i].position, w);
        out[i].rotation = glm::normalize(glm::slerp(from[i].rotation, to[i].rotation, w));
        out[i].scale = glm::mix(from[i].scale, to[i].scale, w);
    }
}

}  // namespace ks
