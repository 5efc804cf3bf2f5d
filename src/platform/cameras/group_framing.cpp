/*
 * Reduces weighted members to a bounding sphere, then works out how far back a camera must stand
 * to see a sphere of that radius.
 */
#include "platform/cameras/group_framing.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace ks
{

GroupBounds MeasureGroup(std::span<const GroupMember> members)
{
    GroupBounds bounds;
    float totalWeight = 0.0f;
    glm::vec3 sum{0.0f};
    for (const GroupMember& member : members)
    {
        if (member.weight > 0.0f)
        {
            sum += member.position * member.weight;
            totalWeight += member.weight;
        }
    }
    // Also covers an empty group, whose total of 0 would otherwise be a divisor.
    if (!(totalWeight > 0.0f) || !std::isfinite(totalWeight))
    {
        return bounds;
    }
    bounds.valid = true;
    bounds.centre = sum / totalWeight;
    // Needs its own pass because reach is measured from the finished centre: weights 0.7 at x = 0
    // and 0.3 at x = 10 give centre 3 and radius 7.
    for (const GroupMember& member : members)
    {
        if (member.weight > 0.0f)
        {
            const float reach =
                glm::length(member.position - bounds.centre) + std::max(member.radius, 0.0f);
            bounds.radius = std::max(bounds.radius, reach);
        }
    }
    return bounds;
}

float FramingDistance(float radius, float verticalFieldOfView, float aspect)
{
    if (!(radius > 0.0f))
    {
        return 0.0f;
    }
    const float halfVertical = glm::radians(std::clamp(verticalFieldOfView, 1.0f, 179.0f)) * 0.5f;
    const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
    // At 60 degrees and aspect 9/16 this is about 18 degrees, narrower than the vertical 30, so
    // radius 1 needs a distance of about 3.24.
    const float halfHorizontal = std::atan(std::tan(halfVertical) * safeAspect);
    // A sphere seen from distance d fills a half-angle of asin(r / d).
    return radius / std::sin(std::min(halfVertical, halfHorizontal));
}

}  // namespace ks
