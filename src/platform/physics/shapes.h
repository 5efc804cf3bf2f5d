// World-space collision shapes: what a collider becomes once its object's
// transform is applied, and the plain data every query and test works on.
//
// A box is a centre, an orthonormal rotation and half extents along its own
// axes; a sphere a centre and radius; a capsule the segment between the centres
// of its two end spheres and a radius. The Make* functions build them from an
// object's pose (position, rotation, scale) and the collider's local fields,
// the way authored colliders are sized:
//
//     ks::Pose pose{.position = {0, 1, 0}, .scale = {2, 1, 1}};
//     ks::Shape wall = ks::MakeBox(pose, {0, 0, 0}, {1, 2, 0.2f});
//     ks::Aabb bounds = ks::BoundsOf(wall);
#pragma once

#include <cstdint>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace ks
{

struct Aabb
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& other) const;
    // The box grown to contain other as well.
    Aabb Merged(const Aabb& other) const;
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
};

// The world pose of an object. Scale is taken per axis of the object's own
// frame; a shear from scaled, rotated parents is not representable and is
// dropped, as the colliders only need the lossy scale.
struct Pose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

enum class CapsuleAxis : std::uint8_t
{
    X,
    Y,
    Z,
};

struct BoxShape
{
    glm::vec3 centre{0.0f};
    glm::mat3 rotation{1.0f};  // columns are the box's axes in world space
    glm::vec3 halfExtents{0.5f};
};

struct SphereShape
{
    glm::vec3 centre{0.0f};
    float radius = 0.5f;
};

struct CapsuleShape
{
    glm::vec3 a{0.0f};  // centre of one end sphere
    glm::vec3 b{0.0f};  // centre of the other
    float radius = 0.5f;
};

enum class ShapeKind : std::uint8_t
{
    Box,
    Sphere,
    Capsule,
};

// One shape of any kind; only the member named by kind is meaningful.
struct Shape
{
    ShapeKind kind = ShapeKind::Sphere;
    BoxShape box;
    SphereShape sphere;
    CapsuleShape capsule;
};

Shape MakeBox(const Pose& pose, glm::vec3 centre, glm::vec3 size);
Shape MakeSphere(const Pose& pose, glm::vec3 centre, float radius);
// height is the full length along axis, end caps included; a height below
// twice the radius gives a sphere-like capsule with both ends at the centre.
Shape MakeCapsule(const Pose& pose, glm::vec3 centre, float radius, float height, CapsuleAxis axis);

Aabb BoundsOf(const BoxShape& box);
Aabb BoundsOf(const SphereShape& sphere);
Aabb BoundsOf(const CapsuleShape& capsule);
Aabb BoundsOf(const Shape& shape);

// A point on the shape's axis used as "where it is" (the box and sphere
// centre, the capsule's middle).
glm::vec3 CentreOf(const Shape& shape);

// True when every number of the shape is finite and no size is negative:
// shapes built from a broken transform are kept out of the world.
bool IsFinite(const Shape& shape);

// Inline: the broad phase tests and merges bounds in its inner loops.
inline bool Aabb::Overlaps(const Aabb& other) const
{
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
}

inline Aabb Aabb::Merged(const Aabb& other) const
{
    return {glm::min(min, other.min), glm::max(max, other.max)};
}

}  // namespace ks
