#include "platform/physics/ray_tests.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace ks
{

bool IntersectRay(const Ray& ray, const BoxShape& box, ShapeHit& hit)
{
    // Slab test in the box's own frame. An axis the ray runs parallel to is
    // handled apart, so that a ray lying exactly in a face plane never meets
    // 0 * infinity.
    glm::vec3 o = glm::transpose(box.rotation) * (ray.origin - box.centre);
    glm::vec3 d = glm::transpose(box.rotation) * ray.direction;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        float h = box.halfExtents[axis];
        if (d[axis] == 0.0f)
        {
            if (o[axis] < -h || o[axis] > h)
            {
                return false;
            }
            continue;
        }
        float inverse = 1.0f / d[axis];
        float t0 = (-h - o[axis]) * inverse;
        float t1 = (h - o[axis]) * inverse;
        if (t0 > t1)
        {
            std::swap(t0, t1);
        }
        if (t0 > enter)
        {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::min(exit, t1);
    }
    if (enterAxis < 0 || enter < 0.0f || enter > exit || enter > ray.maxDistance)
    {
        return false;
    }
    glm::vec3 local{0.0f};
    local[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.normal = box.rotation * local;
    return true;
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

glm::vec3 ClosestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b)
{
    glm::vec3 ab = b - a;
    float length2 = glm::dot(ab, ab);
    if (length2 <= 0.0f)
    {
        return a;
    }
    float s = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
    return a + ab * s;
}
}  // namespace

bool IntersectRay(const Ray& ray, const SphereShape& sphere, ShapeHit& hit)
{
    glm::vec3 m = ray.origin - sphere.centre;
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
    glm::vec3 nearest = ClosestOnSegment(ray.origin, capsule.a, capsule.b);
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
    glm::vec3 outward = point - ClosestOnSegment(point, capsule.a, capsule.b);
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

bool RayMeetsAabb(const Ray& ray, glm::vec3 inverseDirection, const Aabb& box, float& entry)
{
    float enter = 0.0f;
    float exit = ray.maxDistance;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to a slab is inside it or never, even exactly on one
        // of its planes, where the products below would be 0 * infinity.
        if (ray.direction[axis] == 0.0f)
        {
            if (ray.origin[axis] < box.min[axis] || ray.origin[axis] > box.max[axis])
            {
                return false;
            }
            continue;
        }
        float t0 = (box.min[axis] - ray.origin[axis]) * inverseDirection[axis];
        float t1 = (box.max[axis] - ray.origin[axis]) * inverseDirection[axis];
        enter = std::max(enter, std::min(t0, t1));
        exit = std::min(exit, std::max(t0, t1));
    }
    entry = enter;
    return enter <= exit;
}

}  // namespace ks
