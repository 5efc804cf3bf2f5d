#include "platform/tween/rotation_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <utility>

namespace ks
{

glm::quat RotationFromEuler(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

RotateToDriver::RotateToDriver(std::function<glm::quat()> getter,
                               std::function<void(const glm::quat&)> setter, const glm::quat& to)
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
    const float d = std::min(std::abs(glm::dot(start, end)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

void RotateToDriver::Apply(float eased, float)
{
    set(glm::normalize(glm::slerp(start, end, eased)));
}

RotateByDriver::RotateByDriver(std::function<glm::quat()> getter,
                               std::function<void(const glm::quat&)> setter,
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
    const glm::quat step = RotationFromEuler(euler * (eased - applied));
    applied = eased;
    const glm::quat now = get();
    set(glm::normalize(space == RotateSpace::World ? step * now : now * step));
}

}  // namespace ks
