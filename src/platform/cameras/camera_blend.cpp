#include "platform/cameras/camera_blend.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/ease.h"

namespace ks
{

namespace
{
// Cubic in-out: the camera leaves and arrives without a jolt and does most
// of its travel in the middle of the blend.
constexpr Ease BLEND_EASE = Ease::InOutCubic;
constexpr float BLEND_END_TOLERANCE = 1e-5f;
}  // namespace

void CameraBlend::Start(const CameraPose& startPose, float blendTime)
{
    from = startPose;
    duration = std::isfinite(blendTime) ? std::max(blendTime, 0.0f) : 0.0f;
    elapsed = 0.0f;
    active = duration > 0.0f;
}

void CameraBlend::Advance(float deltaTime)
{
    if (!active || !(deltaTime > 0.0f))
    {
        return;
    }
    elapsed = std::min(elapsed + deltaTime, duration);
    // Frame steps rarely add up to the duration exactly; a blend that is a
    // rounding error short of its end is over, not one more frame long.
    if (elapsed >= duration * (1.0f - BLEND_END_TOLERANCE))
    {
        active = false;
    }
}

float CameraBlend::Progress() const
{
    return active ? elapsed / duration : 1.0f;
}

CameraPose CameraBlend::Apply(const CameraPose& target) const
{
    if (!active)
    {
        return target;
    }
    return BlendPoses(from, target, Evaluate(BLEND_EASE, Progress()));
}

}  // namespace ks
