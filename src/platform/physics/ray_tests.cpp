#include "platform/physics/ray_tests.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/physics/overlap_tests.h"

namespace ks
{

bool IntersectRay(const Ray& ray, const BoxShape& box, ShapeHit& hit)
{
    return IntersectRayLocal(ToBoxFrame(ray.origin, box), DirectionToBoxFrame(ray.direction, box),
                             box, ray.maxDistance, hit);
}

namespace
{
// Entry distance into a sphere for a ray known to start outside it, or a
// negative value when it misses. The perpendicular form keeps its precision
// when the ray passes far from the centre or starts close to the surface.
float SphereEntry(glm::vec3 origin, glm::vec3 direction, glm::vec3 centre, float radius)
{
    glm::vec3 m = origin - centre;
    float b = glm::dot(m, direction);
    glm::vec3 perpendicular = m - b * direction;
    float h2 = radius * radius - glm::dot(perpendicular, perpendicular);
    if (h2 < 0.0f)
    {
        return -1.0f;
    }
    return -b - std::sqrt(h2);
}
}  // namespace

bool IntersectRay(const Ray& ray, const SphereShape& sphere, ShapeHit& hit)
{
    glm::vec3 m = ray.origin - sphere.centre;
    // Strictly less, so a start on the surface goes on: pointing inwards it gets distance 0,
    // pointing outwards a negative one and no hit.
    if (glm::dot(m, m) < sphere.radius * sphere.radius)
    {
        return false;
    }
    float t = SphereEntry(ray.origin, ray.direction, sphere.centre, sphere.radius);
    if (t < 0.0f || t > ray.maxDistance)
    {
        return false;
    }
    hit.distance = t;
    glm::vec3 outward = ray.origin + ray.direction * t - sphere.centre;
    float length = glm::length(outward);
    hit.normal = length > 0.0f ? outward / length : -ray.direction;
    return true;
}

bool IntersectRay(const Ray& ray, const CapsuleShape& capsule, ShapeHit& hit)
{
    // A capsule is the union of two spheres and the cylinder between them; for
    // a ray starting outside all three, the first entry into the union is the
    // earliest entry into any part.
    float r = capsule.radius;
    glm::vec3 nearest = ClosestPointOnSegment(ray.origin, capsule.a, capsule.b);
    glm::vec3 away = ray.origin - nearest;
    if (glm::dot(away, away) < r * r)
    {
        return false;
    }
    float best = std::numeric_limits<float>::infinity();
    for (glm::vec3 end : {capsule.a, capsule.b})
    {
        float t = SphereEntry(ray.origin, ray.direction, end, r);
        if (t >= 0.0f)
        {
            best = std::min(best, t);
        }
    }
    glm::vec3 ab = capsule.b - capsule.a;
    float length = glm::length(ab);
    if (length > 0.0f)
    {
        glm::vec3 u = ab / length;
        glm::vec3 m = ray.origin - capsule.a;
        glm::vec3 mp = m - glm::dot(m, u) * u;
        glm::vec3 dp = ray.direction - glm::dot(ray.direction, u) * u;
        float a = glm::dot(dp, dp);
        if (a > 0.0f)
        {
            float tc = -glm::dot(mp, dp) / a;
            glm::vec3 closest = mp + dp * tc;
            float h2 = r * r - glm::dot(closest, closest);
            if (h2 >= 0.0f)
            {
                float t = tc - std::sqrt(h2 / a);
                float along = glm::dot(m, u) + t * glm::dot(ray.direction, u);
                if (t >= 0.0f && along >= 0.0f && along <= length)
                {
                    best = std::min(best, t);
                }
            }
        }
    }
    if (!std::isfinite(best) || best > ray.maxDistance)
    {
        return false;
    }
    glm::vec3 point = ray.origin + ray.direction * best;
    glm::vec3 outward = point - ClosestPointOnSegment(point, capsule.a, capsule.b);
    float outwardLength = glm::length(outward);
    hit.distance = best;
    hit.normal = outwardLength > 0.0f ? outward / outwardLength : -ray.direction;
    return true;
}

bool IntersectRay(const Ray& ray, const Shape& shape, ShapeHit& hit)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
            return IntersectRay(ray, shape.box, hit);
        case ShapeKind::Sphere:
            return IntersectRay(ray, shape.sphere, hit);
        case ShapeKind::Capsule:
            return IntersectRay(ray, shape.capsule, hit);
    }
    return false;
}

}  // namespace ks
