/*
 * Two ways to turn a quaternion: one driver writes absolute values between two fixed ends, the
 * other writes only the change in progress since its last write.
 */
#include "platform/tween/rotation_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <utility>

#include "platform/math/rotation.h"

namespace ks
{

RotateToDriver::RotateToDriver(Getter<glm::quat> getter, Setter<glm::quat> setter,
                               const glm::quat& to)
    : get(std::move(getter)), set(std::move(setter)), start(to), end(to)
{
}

void RotateToDriver::Begin()
{
    start = get();
    // q and -q are one rotation; the nearer of the two is the short way.
    if (glm::dot(start, end) < 0.0f)
    {
        end = -end;
    }
}

float RotateToDriver::Length() const
{
    // Rounding can lift the dot product just past 1, where acos gives NaN. A quarter turn has a
    // dot of 0.7071, so 2 * 45 = 90 degrees.
    const float d = std::min(std::abs(glm::dot(start, end)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

void RotateToDriver::Apply(float eased, float)
{
    set(glm::normalize(glm::slerp(start, end, eased)));
}

RotateByDriver::RotateByDriver(Getter<glm::quat> getter, Setter<glm::quat> setter,
                               const glm::vec3& eulerDegrees, RotateSpace about)
    : get(std::move(getter)), set(std::move(setter)), euler(eulerDegrees), space(about)
{
}

float RotateByDriver::Length() const
{
    return std::max({std::abs(euler.x), std::abs(euler.y), std::abs(euler.z)});
}

void RotateByDriver::Apply(float eased, float)
{
    // With euler.y = 360, going from 0.25 to 0.5 adds 90 degrees; falling progress gives a
    // negative step that takes the turn back.
    const glm::quat step = FromEuler(euler * (eased - applied));
    applied = eased;
    const glm::quat now = get();
    set(glm::normalize(space == RotateSpace::World ? step * now : now * step));
}

}  // namespace ks
