#include "platform/engine/curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ks
{

namespace
{

bool ByTime(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> sortedOrNot) : keys(std::move(sortedOrNot))
{
    // Stable, so keys sharing a time keep their authored order: that is how a
    // curve jumps from one value to another at one instant.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value)
{
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const
{
    return Evaluate(std::span<const Keyframe>(keys), time);
}

float AnimationCurve::Evaluate(std::span<const Keyframe> keys, float time)
{
    if (keys.empty())
    {
        return 0.0f;
    }
    if (!(time > keys.front().time))  // also catches NaN: hold the start
    {
        return keys.front().value;
    }
    if (time >= keys.back().time)
    {
        return keys.back().value;
    }
    // The first key strictly after time; the segment starts at the one before.
    const auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    const float span = k1.time - k0.time;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent))
    {
        return k0.value;
    }
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time; the basis is per unit of s.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

std::size_t AnimationCurve::AddKey(const Keyframe& key)
{
    const auto at = std::upper_bound(keys.begin(), keys.end(), key, ByTime);
    const auto inserted = keys.insert(at, key);
    return static_cast<std::size_t>(inserted - keys.begin());
}

float AnimationCurve::StartTime() const
{
    return keys.empty() ? 0.0f : keys.front().time;
}

float AnimationCurve::EndTime() const
{
    return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace ks
