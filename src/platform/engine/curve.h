// AnimationCurve: a float over time, authored as keyframes and evaluated as a
// cubic hermite spline between neighbouring keys. Tweens ease by curves, and
// components take curves as tuning fields (a jump's height profile, a lean).
//
//     ks::AnimationCurve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
//     float y = ease.Evaluate(0.25f);   // smooth step: 0.15625
//
// Rules a caller can rely on:
// - keys are kept sorted by time (construction sorts them; AddKey inserts);
// - between two keys the segment uses the left key's out tangent and the right
//   key's in tangent (slopes in value per unit of time);
// - an infinite tangent on either side makes the segment a step: it holds the
//   left key's value until the right key's time;
// - before the first key the curve holds the first key's value, after the
//   last key the last key's value (no extrapolation);
// - a curve with no keys evaluates to 0, a curve with one key to its value.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace ks
{

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), both tangents the line's slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Zero slope at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;
    // The same over keys sorted by time, held anywhere (a tween keeps its
    // ease's keys in pooled room).
    static float Evaluate(std::span<const Keyframe> keys, float time);

    // Inserts a key after any key of the same time; returns its index.
    std::size_t AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys; }
    std::size_t KeyCount() const { return keys.size(); }
    bool Empty() const { return keys.empty(); }
    // The times of the first and last keys; 0 for an empty curve.
    float StartTime() const;
    float EndTime() const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys;
};

}  // namespace ks
