#include "runner/steering.h"

#include <algorithm>
#include <cmath>

namespace Runner
{

float SignedAngle(float degrees)
{
    const float reduced = std::fmod(degrees, 360.0f);
    return reduced > 180.0f ? reduced - 360.0f : reduced;
}

float SmoothApproach(float pastPosition, float pastTargetPosition, float targetPosition,
                     float speed, float dt)
{
    const float k = dt * speed;
    if (!(k > 0.0f) || !std::isfinite(k))
    {
        return pastPosition;
    }
    // The formula rearranged around (1 - e^-k) / k: the same value, but with
    // expm1 it keeps its precision for the tiny k of a slowed-down frame,
    // where v = (target - pastTarget) / k grows huge and the two terms that
    // carry it would cancel each other out.
    const float decay = std::exp(-k);
    const float share = -std::expm1(-k) / k;
    return targetPosition + (pastPosition - pastTargetPosition) * decay -
           (targetPosition - pastTargetPosition) * share;
}

float RotateZ(const glm::vec3& inputs, const glm::vec3& angles, float angularSpeed, float dt)
{
    const float z = SignedAngle(angles.z);
    return std::clamp(z - angularSpeed * inputs.x * dt, -MAX_LEAN_ANGLE, MAX_LEAN_ANGLE);
}

float ReverseZ(const glm::vec3& angles, float reverseAngularSpeed, float dt)
{
    const float z = SignedAngle(angles.z);
    const float sign = z < 0.0f ? -1.0f : 1.0f;
    const float r = z - sign * reverseAngularSpeed * dt;
    if ((z <= 0.0f && r > 0.0f) || (z >= 0.0f && r < 0.0f))
    {
        return 0.0f;
    }
    return r;
}

}  // namespace Runner
