/*
 * Turns a pose and a collider's local fields into world-space shapes, and answers questions about
 * their bounds, centre and validity. The Make functions apply scale first, then rotation, then
 * position, and take absolute values of sizes, so a mirroring scale still yields non-negative
 * extents. The functions taking a Shape switch on its kind and read only the matching member, so a
 * new kind needs a case in each of them. Building never rejects a broken pose; IsFinite is the
 * separate check on the result.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace ks
{

Shape MakeBox(const Pose& pose, glm::vec3 centre, glm::vec3 size)
{
    Shape shape;
    shape.kind = ShapeKind::Box;
    shape.box.centre = pose.position + pose.rotation * (pose.scale * centre);
    shape.box.rotation = glm::mat3_cast(glm::normalize(pose.rotation));
    // Scale {-2, 1, 1} and size {1, 2, 0.2} give {1, 1, 0.1}: the sign is dropped because a
    // mirrored box fills the same space.
    shape.box.halfExtents = glm::abs(pose.scale * size) * 0.5f;
    return shape;
}

Shape MakeSphere(const Pose& pose, glm::vec3 centre, float radius)
{
    glm::vec3 scale = glm::abs(pose.scale);
    Shape shape;
    shape.kind = ShapeKind::Sphere;
    shape.sphere.centre = pose.position + pose.rotation * (pose.scale * centre);
    // A sphere cannot stretch, so the largest axis scale is used: radius 0.5 under scale {1, -3,
    // 2} becomes 1.5.
    shape.sphere.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

Shape MakeCapsule(const Pose& pose, glm::vec3 centre, float radius, float height, CapsuleAxis axis)
{
    glm::vec3 scale = glm::abs(pose.scale);
    int along = static_cast<int>(axis);
    // The radius follows the larger of the two scales across the axis, so a
    // squashed capsule still encloses what it was drawn around.
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (i != along)
        {
            across = std::max(across, scale[i]);
        }
    }
    float worldRadius = std::abs(radius) * across;
    float worldHeight = std::abs(height) * scale[along];
    // Height includes the caps, so the radius comes off each half. Radius 0.5 and height 2 along Y
    // under scale {1, 3, 2} give radius 1, height 6 and half segment 2. The clamp stops a short
    // capsule from swapping its ends.
    float halfSegment = std::max(0.0f, worldHeight * 0.5f - worldRadius);

    glm::vec3 localAxis{0.0f};
    localAxis[along] = 1.0f;
    glm::vec3 worldAxis = glm::normalize(pose.rotation) * localAxis;
    glm::vec3 worldCentre = pose.position + pose.rotation * (pose.scale * centre);

    Shape shape;
    shape.kind = ShapeKind::Capsule;
    shape.capsule.a = worldCentre - worldAxis * halfSegment;
    shape.capsule.b = worldCentre + worldAxis * halfSegment;
    shape.capsule.radius = worldRadius;
    return shape;
}

Aabb BoundsOf(const BoxShape& box)
{
    // The extent along each world axis is the sum of the box axes' reach.
    const glm::mat3& r = box.rotation;
    glm::vec3 reach{0.0f};
    for (int world = 0; world < 3; ++world)
    {
        // r[column][world] is one component of a box axis, and the absolute values pick the
        // furthest corner. A cube with half extents of 1 turned 45 degrees about Z reaches about
        // 1.41 along X.
        reach[world] = std::abs(r[0][world]) * box.halfExtents.x +
                       std::abs(r[1][world]) * box.halfExtents.y +
                       std::abs(r[2][world]) * box.halfExtents.z;
    }
    return {box.centre - reach, box.centre + reach};
}

Aabb BoundsOf(const SphereShape& sphere)
{
    return {sphere.centre - glm::vec3(sphere.radius), sphere.centre + glm::vec3(sphere.radius)};
}

Aabb BoundsOf(const CapsuleShape& capsule)
{
    glm::vec3 r(capsule.radius);
    return {glm::min(capsule.a, capsule.b) - r, glm::max(capsule.a, capsule.b) + r};
}

Aabb BoundsOf(const Shape& shape)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
            return BoundsOf(shape.box);
        case ShapeKind::Sphere:
            return BoundsOf(shape.sphere);
        case ShapeKind::Capsule:
            return BoundsOf(shape.capsule);
    }
    return {};
}

glm::vec3 CentreOf(const Shape& shape)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
            return shape.box.centre;
        case ShapeKind::Sphere:
            return shape.sphere.centre;
        case ShapeKind::Capsule:
            return (shape.capsule.a + shape.capsule.b) * 0.5f;
    }
    return {};
}

namespace
{
bool Finite(glm::vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool IsFinite(const Shape& shape)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
            return Finite(shape.box.centre) && Finite(shape.box.rotation[0]) &&
                   Finite(shape.box.rotation[1]) && Finite(shape.box.rotation[2]) &&
                   Finite(shape.box.halfExtents) && shape.box.halfExtents.x >= 0.0f &&
                   shape.box.halfExtents.y >= 0.0f && shape.box.halfExtents.z >= 0.0f;
        case ShapeKind::Sphere:
            return Finite(shape.sphere.centre) && std::isfinite(shape.sphere.radius) &&
                   shape.sphere.radius >= 0.0f;
        case ShapeKind::Capsule:
            return Finite(shape.capsule.a) && Finite(shape.capsule.b) &&
                   std::isfinite(shape.capsule.radius) && shape.capsule.radius >= 0.0f;
    }
    return false;
}

}  // namespace ks
