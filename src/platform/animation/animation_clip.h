// AnimationClip: authored motion of a figure's joints, as keyframe tracks on
// child transforms. Each track drives one channel of one joint (found by its
// path below the animated object): its position, its rotation (Euler angle
// keys on three curves, which may turn past 360 degrees, or quaternion keys,
// turned along the shorter arc between neighbours) or its scale. A clip
// loops or holds its last pose; its length is authored or, when left out,
// the time of its last key.
//
//     ks::AnimationClip wave("Wave", {track}, {.looping = true});
//     float seconds = wave.Length();
//     wave.Sample(0.5f, binding, pose);   // see pose.h
//
// Clips are read from JSON files under assets/animations/ (animation_files.h).
#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/pose.h"
#include "platform/engine/curve.h"

namespace ks
{

enum class ClipChannel
{
    Position,
    EulerAngles,
    Rotation,
    Scale,
};

struct RotationKey
{
    float time = 0.0f;
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
    // Holds this value until the next key instead of turning toward it.
    bool step = false;
};

struct ClipTrack
{
    std::string path;
    ClipChannel channel = ClipChannel::Position;
    // x, y, z for Position, EulerAngles (degrees) and Scale.
    std::array<AnimationCurve, 3> curves{};
    // Rotation only, sorted by time.
    std::vector<RotationKey> rotationKeys{};
};

struct ClipOptions
{
    bool looping = false;
    // Left out: the time of the clip's last key.
    std::optional<float> length{};
};

class AnimationClip
{
public:
    AnimationClip(std::string name, std::vector<ClipTrack> tracks, const ClipOptions& options = {});

    const std::string& Name() const { return name; }
    const std::vector<ClipTrack>& Tracks() const { return tracks; }
    bool Looping() const { return looping; }
    // Seconds; what the game calls the clip's average duration.
    float Length() const { return length; }

    // The time within the clip that playing for time seconds reaches:
    // wrapped when looping, held at the length otherwise.
    float ClipTime(float time) const;
    // Writes every keyed channel of the clip at time seconds of play into
    // pose, at the joints binding names; other channels keep their values.
    void Sample(float time, const ClipBinding& binding, JointPose& pose) const;

    glm::vec3 EvaluateVector(const ClipTrack& track, float clipTime) const;
    glm::quat EvaluateRotation(const ClipTrack& track, float clipTime) const;

private:
    std::string name;
    std::vector<ClipTrack> tracks;
    bool looping = false;
    float length = 0.0f;
};

}  // namespace ks
