#include "platform/math/rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include "platform/math/scalar.h"

namespace ks
{
namespace
{

// Below this length a direction is treated as zero.
constexpr float DIRECTION_EPSILON = 1e-6f;

float WrapDegrees(float degrees)
{
    float wrapped = Repeat(degrees, 360.0f);
    // A read-back of 359.99997 is 0 in every way that matters to a caller
    // comparing angles, and prints far better.
    if (wrapped > 360.0f - 1e-4f)
    {
        wrapped = 0.0f;
    }
    return wrapped;
}

}  // namespace

glm::quat FromEuler(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, WORLD_RIGHT);
    const glm::quat qy = glm::angleAxis(r.y, WORLD_UP);
    const glm::quat qz = glm::angleAxis(r.z, WORLD_FORWARD);
    return qy * qx * qz;
}

glm::vec3 ToEuler(const glm::quat& rotation)
{
    // For M = Ry * Rx * Rz: m(1,2) = -sin x, m(0,2) = sin y cos x,
    // m(2,2) = cos y cos x, m(1,0) = cos x sin z, m(1,1) = cos x cos z.
    // glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sinX) < 0.99999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up)
{
    const float length = glm::length(forward);
    if (length < DIRECTION_EPSILON)
    {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 z = forward / length;
    glm::vec3 x = glm::cross(up, z);
    const float xLength = glm::length(x);
    if (xLength < DIRECTION_EPSILON)
    {
        return glm::quat(WORLD_FORWARD, z);
    }
    x /= xLength;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle <= maxDegrees || angle == 0.0f)
    {
        return to;
    }
    return glm::slerp(from, to, maxDegrees / angle);
}

float Angle(const glm::quat& a, const glm::quat& b)
{
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance)
{
    const glm::vec3 difference = target - current;
    const float distance = glm::length(difference);
    if (distance <= maxDistance || distance == 0.0f)
    {
        return target;
    }
    return current + difference / distance * maxDistance;
}

}  // namespace ks
