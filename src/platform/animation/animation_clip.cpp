/*
 * Turns keyframe tracks into joint transforms for a given moment of play. The constructor sorts
 * the rotation keys and settles the length once; after that Sample maps play time to clip time
 * with ClipTime, evaluates each track there and writes the result to the pose slot that the
 * binding gives for the track's index. Nothing changes after construction, so one clip can serve
 * many figures.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/rotation.h"

namespace ks
{

namespace
{

float LastKeyTime(const std::vector<ClipTrack>& tracks)
{
    float last = 0.0f;
    for (const ClipTrack& track : tracks)
    {
        for (const AnimationCurve& curve : track.curves)
        {
            if (!curve.Empty())
            {
                last = std::max(last, curve.EndTime());
            }
        }
        if (!track.rotationKeys.empty())
        {
            // The last element is the latest only because the constructor has already sorted these
            // keys. Starting from 0 means that tracks without keys give a length of 0.
            last = std::max(last, track.rotationKeys.back().time);
        }
    }
    return last;
}

}  // namespace

AnimationClip::AnimationClip(std::string clipName, std::vector<ClipTrack> clipTracks,
                             const ClipOptions& options)
    : name(std::move(clipName)), tracks(std::move(clipTracks)), looping(options.looping)
{
    for (ClipTrack& track : tracks)
    {
        std::stable_sort(track.rotationKeys.begin(), track.rotationKeys.end(),
                         [](const RotationKey& a, const RotationKey& b)
                         { return a.time < b.time; });
    }
    const float authored = options.length.value_or(LastKeyTime(tracks));
    // A negative or non-finite length becomes 0, which ClipTime treats as a still pose at time 0.
    length = std::isfinite(authored) ? std::max(authored, 0.0f) : 0.0f;
}

float AnimationClip::ClipTime(float time) const
{
    // Written as a negation so that NaN lands here too. With length 2, time 5 gives 1 in a looping
    // clip and 2 otherwise; a looping clip at exactly 2 is back at 0.
    if (!(time > 0.0f) || length <= 0.0f)
    {
        return 0.0f;
    }
    if (!looping)
    {
        return std::min(time, length);
    }
    // fmod of infinity is NaN, which would spread into the pose.
    if (!std::isfinite(time))
    {
        return 0.0f;
    }
    return std::fmod(time, length);
}

void AnimationClip::Sample(float time, const ClipBinding& binding, JointPose& pose) const
{
    assert(binding.size() == tracks.size() && "a binding is made for its clip");
    const float t = ClipTime(time);
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const ClipTrack& track = tracks[i];
        JointTransform& joint = pose[binding[i]];
        switch (track.channel)
        {
            case ClipChannel::Position:
                joint.position = EvaluateVector(track, t);
                break;
            case ClipChannel::Scale:
                joint.scale = EvaluateVector(track, t);
                break;
            case ClipChannel::EulerAngles:
                joint.rotation = FromEuler(EvaluateVector(track, t));
                break;
            case ClipChannel::Rotation:
                joint.rotation = EvaluateRotation(track, t);
                break;
        }
    }
}

glm::vec3 AnimationClip::EvaluateVector(const ClipTrack& track, float clipTime) const
{
    return {track.curves[0].Evaluate(clipTime), track.curves[1].Evaluate(clipTime),
            track.curves[2].Evaluate(clipTime)};
}

glm::quat AnimationClip::EvaluateRotation(const ClipTrack& track, float clipTime) const
{
    const std::vector<RotationKey>& keys = track.rotationKeys;
    if (keys.empty())
    {
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    if (clipTime <= keys.front().time)
    {
        return keys.front().value;
    }
    if (clipTime >= keys.back().time)
    {
        return keys.back().value;
    }
    // The two returns above leave clipTime strictly between the first and last key times, so next
    // is neither begin nor end and next - 1 is valid. With keys at 1 and 3 seconds, time 1.5 turns
    // a quarter of the way.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), clipTime,
                         [](float t, const RotationKey& key) { return t < key.time; });
    const RotationKey& right = *next;
    const RotationKey& left = *(next - 1);
    const float span = right.time - left.time;
    if (left.step || span <= 0.0f)
    {
        return left.value;
    }
    return glm::normalize(glm::slerp(left.value, right.value, (clipTime - left.time) / span));
}

}  // namespace ks
