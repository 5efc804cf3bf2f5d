/*
 * Moves a position along a straight line by eased progress and adds a parabolic height by linear
 * progress. Until Begin() reads the real start, start equals end and Length() is 0.
 */
#include "platform/tween/jump_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace ks
{

JumpDriver::JumpDriver(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& to,
                       float arcHeight, int jumpCount)
    : get(std::move(getter)),
      set(std::move(setter)),
      start(to),
      end(to),
      height(arcHeight),
      jumps(std::max(jumpCount, 1))
{
}

float JumpDriver::Length() const
{
    return glm::length(end - start);
}

void JumpDriver::Apply(float eased, float linear)
{
    glm::vec3 position = start + (end - start) * eased;
    const float hops = std::clamp(linear, 0.0f, 1.0f) * static_cast<float>(jumps);
    // With 2 jumps, linear 0.75 gives hops 1.5 and within 0.5, the second apex.
    const float within = hops - std::floor(hops);
    // A parabola through 0 at both ends of a jump and `height` at its middle.
    position.y += height * 4.0f * within * (1.0f - within);
    set(position);
}

}  // namespace ks
