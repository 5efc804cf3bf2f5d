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

#include <limits>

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

// True when the ray's line segment (0 ... maxDistance) meets the box at all;
// the conservative broad-phase test, with the ray's inverse direction given.
bool RayMeetsAabb(const Ray& ray, glm::vec3 inverseDirection, const Aabb& box, float& entry);

}  // namespace ks
