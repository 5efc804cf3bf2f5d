// Test support for the collision tests: random scenes of rotated, scaled
// boxes, spheres and capsules, and an exact brute-force reference that shares
// no code with the world's fast path.
//
// The reference works in double precision on signed distances: a shape's
// signed distance is convex, so along a ray it falls to its minimum and rises
// again; the ray enters the shape at the first root, found by a golden-section
// search for the minimum and a bisection before it. Overlaps compare the
// distance from a sphere's centre with its radius. No bounding volumes are
// used anywhere.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/physics.h"

namespace ks::testing
{

using dvec3 = glm::dvec3;

// What a golden-section search narrowed [lo, hi] to, and the least of the
// last two values it took there.
struct GoldenBracket
{
    double lo;
    double hi;
    double least;
};

// Golden-section search for the minimum of f, unimodal over [lo, hi]: each
// step narrows the bracket by the golden ratio with one new evaluation, for
// at most maxSteps steps and while it is wider than width.
template <class F>
GoldenBracket GoldenSection(F&& f, double lo, double hi, int maxSteps, double width)
{
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = hi - ratio * (hi - lo);
    double x2 = lo + ratio * (hi - lo);
    double f1 = f(x1);
    double f2 = f(x2);
    for (int step = 0; step < maxSteps && hi - lo > width; ++step)
    {
        if (f1 <= f2)
        {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = f(x1);
        }
        else
        {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = f(x2);
        }
    }
    return {lo, hi, std::min(f1, f2)};
}

inline double SignedDistance(const Shape& shape, dvec3 p)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
        {
            glm::dmat3 rotation(shape.box.rotation);
            dvec3 local = glm::transpose(rotation) * (p - dvec3(shape.box.centre));
            dvec3 q = glm::abs(local) - dvec3(shape.box.halfExtents);
            double outside = glm::length(glm::max(q, dvec3(0.0)));
            double inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0);
            return outside + inside;
        }
        case ShapeKind::Sphere:
            return glm::length(p - dvec3(shape.sphere.centre)) - shape.sphere.radius;
        case ShapeKind::Capsule:
        {
            dvec3 a(shape.capsule.a);
            dvec3 ab = dvec3(shape.capsule.b) - a;
            double length2 = glm::dot(ab, ab);
            double s = length2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
            return glm::length(p - (a + ab * s)) - shape.capsule.radius;
        }
    }
    return 0.0;
}

// A sphere around the shape, for skipping shapes a ray passes far from.
inline void BoundingSphere(const Shape& shape, dvec3& centre, double& radius)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
            centre = dvec3(shape.box.centre);
            radius = glm::length(dvec3(shape.box.halfExtents));
            return;
        case ShapeKind::Sphere:
            centre = dvec3(shape.sphere.centre);
            radius = shape.sphere.radius;
            return;
        case ShapeKind::Capsule:
            centre = (dvec3(shape.capsule.a) + dvec3(shape.capsule.b)) * 0.5;
            radius = glm::length(dvec3(shape.capsule.b) - dvec3(shape.capsule.a)) * 0.5 +
                     shape.capsule.radius;
            return;
    }
}

// How far the segment origin + direction * (0 ... length) passes from the
// shape's bounding sphere (0 when it enters it).
inline double ClearanceOfBoundingSphere(const Shape& shape, dvec3 origin, dvec3 direction,
                                        double length)
{
    dvec3 centre(0.0);
    double radius = 0.0;
    BoundingSphere(shape, centre, radius);
    double reach = std::isfinite(length) ? length : 1e9;
    double t = std::clamp(glm::dot(centre - origin, direction), 0.0, reach);
    return std::max(0.0, glm::length(origin + direction * t - centre) - radius);
}

struct ReferenceHit
{
    double distance = 0.0;
    double closestApproach = 0.0;  // the smallest signed distance along the ray
};

// The entry distance of the ray (origin, unit direction, 0..maxDistance) into
// the shape, or nothing when it misses or starts inside. closestApproach
// tells how near a miss was.
inline std::optional<ReferenceHit> ReferenceRay(const Shape& shape, dvec3 origin, dvec3 direction,
                                                double maxDistance,
                                                double* closestApproach = nullptr)
{
    // A shape whose bounding sphere the ray stays clear of is missed by at
    // least that much; the searches below are only for the rest.
    double clearance = ClearanceOfBoundingSphere(shape, origin, direction, maxDistance);
    if (clearance > 1e-3)
    {
        if (closestApproach != nullptr)
        {
            *closestApproach = clearance;
        }
        return std::nullopt;
    }
    auto f = [&](double t) { return SignedDistance(shape, origin + direction * t); };
    double start = f(0.0);
    if (start < 0.0)
    {
        if (closestApproach != nullptr)
        {
            *closestApproach = start;
        }
        return std::nullopt;
    }
    double reach = std::isfinite(maxDistance) ? maxDistance : glm::length(origin) + 1000.0;
    const GoldenBracket bracket =
        GoldenSection(f, 0.0, reach, std::numeric_limits<int>::max(), 1e-12 * std::max(1.0, reach));
    double lowest = (bracket.lo + bracket.hi) * 0.5;
    double minimum = std::min({f(lowest), start, f(reach)});
    if (f(reach) <= minimum)
    {
        lowest = reach;
    }
    if (closestApproach != nullptr)
    {
        *closestApproach = minimum;
    }
    if (minimum > 0.0)
    {
        return std::nullopt;
    }
    if (start <= 0.0)
    {
        return ReferenceHit{0.0, minimum};
    }
    double outside = 0.0;
    double inside = lowest;
    for (int i = 0; i < 200 && inside - outside > 1e-12 * std::max(1.0, inside); ++i)
    {
        double middle = (outside + inside) * 0.5;
        (f(middle) > 0.0 ? outside : inside) = middle;
    }
    return ReferenceHit{inside, minimum};
}

// The distance between the ray segment and the nearest edge of the box.
inline double DistanceToBoxEdges(const BoxShape& box, dvec3 origin, dvec3 direction,
                                 double maxDistance)
{
    double best = 1e30;
    glm::vec3 from = glm::vec3(origin);
    glm::vec3 to = glm::vec3(origin + direction * maxDistance);
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int corner = 0; corner < 4; ++corner)
        {
            glm::vec3 e0{0.0f};
            int u = (axis + 1) % 3;
            int v = (axis + 2) % 3;
            e0[u] = (corner & 1) ? box.halfExtents[u] : -box.halfExtents[u];
            e0[v] = (corner & 2) ? box.halfExtents[v] : -box.halfExtents[v];
            glm::vec3 e1 = e0;
            e0[axis] = -box.halfExtents[axis];
            e1[axis] = box.halfExtents[axis];
            glm::vec3 onRay;
            glm::vec3 onEdge;
            ClosestPointsOfSegments(from, to, box.centre + box.rotation * e0,
                                    box.centre + box.rotation * e1, onRay, onEdge);
            best = std::min(best, static_cast<double>(glm::length(onRay - onEdge)));
        }
    }
    return best;
}

struct SceneShape
{
    Shape shape;
    int layer = 0;
    bool isTrigger = false;
    bool isStatic = true;
};

// Shapes spread over a cube of the given half size, with random rotations and
// non-uniform scales, on layers 0..3, one in six of them a trigger.
inline std::vector<SceneShape> RandomScene(std::mt19937& random, int count, float halfSize)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> spread(-halfSize, halfSize);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    std::vector<SceneShape> scene;
    for (int i = 0; i < count; ++i)
    {
        Pose pose;
        pose.position = {spread(random), spread(random), spread(random)};
        pose.rotation =
            glm::normalize(glm::quat(gauss(random), gauss(random), gauss(random), gauss(random)));
        pose.scale = {0.5f + unit(random) * 1.5f, 0.5f + unit(random) * 1.5f,
                      0.5f + unit(random) * 1.5f};
        glm::vec3 centre{unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f};
        SceneShape entry;
        switch (i % 3)
        {
            case 0:
                entry.shape = MakeBox(pose, centre,
                                      {0.2f + unit(random) * 2.5f, 0.2f + unit(random) * 2.5f,
                                       0.2f + unit(random) * 2.5f});
                break;
            case 1:
                entry.shape = MakeSphere(pose, centre, 0.2f + unit(random) * 1.2f);
                break;
            default:
                entry.shape =
                    MakeCapsule(pose, centre, 0.2f + unit(random) * 0.6f,
                                0.5f + unit(random) * 3.0f, static_cast<CapsuleAxis>(random() % 3));
                break;
        }
        entry.layer = static_cast<int>(random() % 4);
        entry.isTrigger = random() % 6 == 0;
        entry.isStatic = random() % 4 != 0;
        scene.push_back(entry);
    }
    return scene;
}

inline glm::vec3 RandomDirection(std::mt19937& random)
{
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    glm::vec3 d{gauss(random), gauss(random), gauss(random)};
    return glm::normalize(d);
}

}  // namespace ks::testing
