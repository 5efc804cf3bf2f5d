// Exact ray tests against single shapes: the narrow phase of every ray cast.
//
// A ray has a unit direction and a maximum distance (infinity for an
// unlimited ray). Shapes are closed sets, and a ray only reports a surface it
// enters: one that starts inside a shape (or on its surface, pointing out, or
// sliding along a face it starts on) does not hit that shape. A ray that starts
// on a surface and points into the shape hits it at distance 0.
//
//     ks::Ray ray{.origin = {0, 1, -5}, .direction = {0, 0, 1}, .maxDistance = 10};
//     ks::ShapeHit hit;
//     if (ks::IntersectRay(ray, wall, hit)) { ... hit.distance, hit.normal ... }
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "platform/physics/lanes.h"
#include "platform/physics/shapes.h"

namespace ks
{

struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    float maxDistance = std::numeric_limits<float>::infinity();
};

struct ShapeHit
{
    float distance = 0.0f;
    glm::vec3 normal{0.0f};  // unit, pointing out of the shape at the hit point
};

// Each returns true and fills hit when the ray enters the shape within
// 0 ... maxDistance. On a box edge or corner the normal is that of the face
// entered last (the lowest box axis on an exact tie).
bool IntersectRay(const Ray& ray, const BoxShape& box, ShapeHit& hit);
bool IntersectRay(const Ray& ray, const SphereShape& sphere, ShapeHit& hit);
bool IntersectRay(const Ray& ray, const CapsuleShape& capsule, ShapeHit& hit);
bool IntersectRay(const Ray& ray, const Shape& shape, ShapeHit& hit);

// The box test in two halves, for many rays from one origin: the origin and
// the direction taken into the box's frame, then the slab test there.
// IntersectRay(ray, box) is exactly IntersectRayLocal(ToBoxFrame(origin),
// DirectionToBoxFrame(direction)).
glm::vec3 ToBoxFrame(glm::vec3 point, const BoxShape& box);
glm::vec3 DirectionToBoxFrame(glm::vec3 direction, const BoxShape& box);
bool IntersectRayLocal(glm::vec3 localOrigin, glm::vec3 localDirection, const BoxShape& box,
                       float maxDistance, ShapeHit& hit);

// The same box test for a box made ready once for many rays: its rotation
// and sizes as vector lanes. Taking a point into the frame of a BoxLanes
// (after subtracting its centre) and a direction gives the bits ToBoxFrame
// and DirectionToBoxFrame give, and BoxSlabs in that frame the entry distance
// and the axis of the face entered (BoxFaceNormal), as IntersectRayLocal.
struct BoxLanes
{
    Lanes rows[3];  // lane i of rows[j] is rotation[i][j]
    Lanes centre;
    Lanes half;  // half extents
};
BoxLanes PrepareBox(const BoxShape& box);
Lanes ToBoxFrame(Lanes v, const BoxLanes& box);
bool BoxSlabs(Lanes localOrigin, Lanes localDirection, Lanes halfExtents, float maxDistance,
              float& entry, int& axis);
glm::vec3 BoxFaceNormal(const BoxShape& box, int axis, float localDirection);

// The broad-phase test: true when the ray's segment (0 ... maxDistance) may
// meet the box, with entry the distance where it would enter. Give it
// SafeInverse(direction). A ray parallel to an axis and lying exactly on one
// of the box's planes may be refused; bounding trees grow their boxes beyond
// the shapes, so no shape lies on such a plane.
glm::vec3 SafeInverse(glm::vec3 direction);
bool RayMeetsAabb(const Ray& ray, glm::vec3 inverseDirection, const Aabb& box, float& entry);

// Inline: the broad phase calls these for every node it visits, and ray
// fans take every ray into the frame of every box they test.
inline glm::vec3 ToBoxFrame(glm::vec3 point, const BoxShape& box)
{
    return glm::transpose(box.rotation) * (point - box.centre);
}

inline glm::vec3 DirectionToBoxFrame(glm::vec3 direction, const BoxShape& box)
{
    return glm::transpose(box.rotation) * direction;
}

inline glm::vec3 SafeInverse(glm::vec3 direction)
{
    // A huge finite stand-in for 1 / 0 keeps the products finite (no 0 * inf).
    glm::vec3 inverse;
    for (int axis = 0; axis < 3; ++axis)
    {
        inverse[axis] = direction[axis] != 0.0f ? 1.0f / direction[axis]
                                                : std::copysign(1e30f, direction[axis]);
    }
    return inverse;
}

inline bool RayMeetsAabb(const Ray& ray, glm::vec3 inverseDirection, const Aabb& box, float& entry)
{
    // Spelled out per component: this is the innermost test of every query.
    float x0 = (box.min.x - ray.origin.x) * inverseDirection.x;
    float x1 = (box.max.x - ray.origin.x) * inverseDirection.x;
    float y0 = (box.min.y - ray.origin.y) * inverseDirection.y;
    float y1 = (box.max.y - ray.origin.y) * inverseDirection.y;
    float z0 = (box.min.z - ray.origin.z) * inverseDirection.z;
    float z1 = (box.max.z - ray.origin.z) * inverseDirection.z;
    float enter =
        std::max(std::max(std::min(x0, x1), std::min(y0, y1)), std::max(std::min(z0, z1), 0.0f));
    float exit = std::min(std::min(std::max(x0, x1), std::max(y0, y1)),
                          std::min(std::max(z0, z1), ray.maxDistance));
    entry = enter;
    return enter <= exit;
}

inline bool BoxSlabs(Lanes o, Lanes d, Lanes h, float maxDistance, float& entry, int& axis)
{
    // Written as selects rather than branches: the vision cones cast fans
    // whose rays fall on either side of a box in no order a predictor learns,
    // and rays of a flat fan run parallel to the axes of boxes that only turn
    // about y. On such an axis the slab is the whole line when the origin
    // lies between the planes (on them included) and empty otherwise, so a
    // ray lying exactly in a face plane counts as touching that face.
    const Lanes one = Broadcast(1.0f);
    const Lanes inf = Broadcast(std::numeric_limits<float>::infinity());
    LaneMask moving = d != Lanes{};
    Lanes inverse = one / (moving ? d : one);
    Lanes t0 = (-h - o) * inverse;
    Lanes t1 = (h - o) * inverse;
    LaneMask between = (o >= -h) & (o <= h);
    Lanes nearT = moving ? LaneMin(t0, t1) : (between ? -inf : inf);
    Lanes farT = moving ? LaneMax(t0, t1) : (between ? inf : -inf);
    float enter = std::max(nearT[0], std::max(nearT[1], nearT[2]));
    float exit = std::min(farT[0], std::min(farT[1], farT[2]));
    if (!(enter >= 0.0f) || enter > exit || enter > maxDistance)
    {
        return false;
    }
    // The first axis reaching the entry distance: the face entered last, the
    // lowest axis on an exact tie.
    axis = enter == nearT[0] ? 0 : (enter == nearT[1] ? 1 : 2);
    entry = enter;
    return true;
}

inline glm::vec3 BoxFaceNormal(const BoxShape& box, int axis, float localDirection)
{
    // Built by selects, not by writing one component at a variable index:
    // that write goes through memory and the whole vector's read after it
    // waits for the store.
    float outward = localDirection > 0.0f ? -1.0f : 1.0f;
    glm::vec3 local{axis == 0 ? outward : 0.0f, axis == 1 ? outward : 0.0f,
                    axis == 2 ? outward : 0.0f};
    return box.rotation * local;
}

inline bool IntersectRayLocal(glm::vec3 o, glm::vec3 d, const BoxShape& box, float maxDistance,
                              ShapeHit& hit)
{
    // BoxSlabs axis by axis, in scalars: the ray fans call this for every
    // ray and box, from values already in scalar registers.
    glm::vec3 h = box.halfExtents;
    float inf = std::numeric_limits<float>::infinity();
    glm::vec3 nearT;
    glm::vec3 farT;
    for (int axis = 0; axis < 3; ++axis)
    {
        float inverse = 1.0f / (d[axis] != 0.0f ? d[axis] : 1.0f);
        float t0 = (-h[axis] - o[axis]) * inverse;
        float t1 = (h[axis] - o[axis]) * inverse;
        bool between = o[axis] >= -h[axis] && o[axis] <= h[axis];
        float parallelNear = between ? -inf : inf;
        float parallelFar = between ? inf : -inf;
        nearT[axis] = d[axis] != 0.0f ? std::min(t0, t1) : parallelNear;
        farT[axis] = d[axis] != 0.0f ? std::max(t0, t1) : parallelFar;
    }
    float enter = std::max(nearT.x, std::max(nearT.y, nearT.z));
    float exit = std::min(farT.x, std::min(farT.y, farT.z));
    if (!(enter >= 0.0f) || enter > exit || enter > maxDistance)
    {
        return false;
    }
    int axis = enter == nearT.x ? 0 : (enter == nearT.y ? 1 : 2);
    hit.distance = enter;
    hit.normal = BoxFaceNormal(box, axis, axis == 0 ? d.x : (axis == 1 ? d.y : d.z));
    return true;
}

inline BoxLanes PrepareBox(const BoxShape& box)
{
    const glm::mat3& r = box.rotation;
    BoxLanes lanes;
    for (int j = 0; j < 3; ++j)
    {
        lanes.rows[j] = Lanes{r[0][j], r[1][j], r[2][j], 0.0f};
    }
    lanes.centre = Lanes{box.centre.x, box.centre.y, box.centre.z, 0.0f};
    lanes.half = Lanes{box.halfExtents.x, box.halfExtents.y, box.halfExtents.z, 0.0f};
    return lanes;
}

inline Lanes ToBoxFrame(Lanes v, const BoxLanes& box)
{
    return box.rows[0] * Broadcast(v[0]) + box.rows[1] * Broadcast(v[1]) +
           box.rows[2] * Broadcast(v[2]);
}

}  // namespace ks
