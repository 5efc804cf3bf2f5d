/*
 * Decides whether boxes, spheres and capsules touch, by measuring between closest points or, for
 * two boxes, by looking for a separating axis. Overlaps picks the test from the two kinds: a box
 * pair goes to BoxesOverlap, a sphere against a box is measured in the box's frame, and the other
 * pairs treat one shape as a segment with a radius and ask SegmentWithin. That in turn rests on
 * the closest-point routines. Equality counts as contact throughout, so shapes that only touch
 * overlap.
 */
#include "platform/physics/overlap_tests.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace ks
{

glm::vec3 ClosestPointOnSegment(glm::vec3 point, glm::vec3 a, glm::vec3 b)
{
    glm::vec3 ab = b - a;
    float length2 = glm::dot(ab, ab);
    // A segment of no length would divide by zero below; either end is then the answer.
    if (length2 <= 0.0f)
    {
        return a;
    }
    // For a segment from x = 0 to x = 4 and a point at x = 6, s is 24 / 16 = 1.5 and clamps to 1,
    // which gives the end b.
    float s = std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f);
    return a + ab * s;
}

glm::vec3 ClosestPointOnBox(glm::vec3 point, const BoxShape& box)
{
    // The transpose serves as the inverse, which is right only while the rotation's columns are
    // orthonormal; scale has to be in halfExtents already.
    glm::vec3 local = glm::transpose(box.rotation) * (point - box.centre);
    local = glm::clamp(local, -box.halfExtents, box.halfExtents);
    return box.centre + box.rotation * local;
}

void ClosestPointsOfSegments(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1, glm::vec3& onP,
                             glm::vec3& onQ)
{
    // Minimise |P(s) - Q(t)| over the unit square, clamping s, then t, then s
    // again; each clamp keeps the other parameter optimal for it.
    glm::vec3 d1 = p1 - p0;
    glm::vec3 d2 = q1 - q0;
    glm::vec3 r = p0 - q0;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= 0.0f && e <= 0.0f)
    {
        onP = p0;
        onQ = q0;
        return;
    }
    // Only the first segment is a point, so s stays 0 and the point is projected onto the second.
    if (a <= 0.0f)
    {
        t = std::clamp(f / e, 0.0f, 1.0f);
    }
    else
    {
        float c = glm::dot(d1, r);
        if (e <= 0.0f)
        {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        }
        else
        {
            float b = glm::dot(d1, d2);
            float denominator = a * e - b * b;
            // A zero denominator means parallel segments, where no single s is best; 0 is taken
            // and the steps below correct it if t leaves its range.
            s = denominator > 0.0f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                t = 0.0f;
                // With t fixed at 0 the best s is the projection of q0 onto the first segment; the
                // branch for t = 1 does the same with q1.
                s = std::clamp(-c / a, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

namespace
{
// Clips the segment o + d*s, s in 0..1, against the box centred at the
// origin; true with the first point inside when any part lies inside.
bool SegmentEntersLocalBox(glm::vec3 o, glm::vec3 d, glm::vec3 h, float& first)
{
    // The range starts as the whole segment and each axis narrows it. With o = -3, d = 4 and h = 1
    // on one axis, t0 is 0.5 and t1 is 1, so the segment is inside that slab from its middle to
    // its end.
    float enter = 0.0f;
    float exit = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A segment parallel to this pair of faces cannot be divided by d; it is between them for
        // its whole length or not at all.
        if (d[axis] == 0.0f)
        {
            if (o[axis] < -h[axis] || o[axis] > h[axis])
            {
                return false;
            }
            continue;
        }
        float t0 = (-h[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        // A negative direction meets the far face first, so the two are put in order before
        // narrowing.
        if (t0 > t1)
        {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        // The test is strict so that a segment meeting the box at a single point, where enter
        // equals exit, still counts.
        if (enter > exit)
        {
            return false;
        }
    }
    first = enter;
    return true;
}
}  // namespace

float SegmentBoxDistance(glm::vec3 a, glm::vec3 b, const BoxShape& box, glm::vec3& onSegment,
                         glm::vec3& onBox)
{
    glm::mat3 toLocal = glm::transpose(box.rotation);
    glm::vec3 la = toLocal * (a - box.centre);
    glm::vec3 lb = toLocal * (b - box.centre);
    glm::vec3 h = box.halfExtents;
    float first = 0.0f;
    if (SegmentEntersLocalBox(la, lb - la, h, first))
    {
        onSegment = a + (b - a) * first;
        onBox = onSegment;
        return 0.0f;
    }
    // Apart from each other, the closest pair joins an end of the segment to
    // the box, or an inner point of the segment to one of the box's edges: a
    // face can only be closest to an inner point when the segment runs
    // parallel to it, and then an end or an edge crossing is as close.
    glm::vec3 bestSegment = la;
    glm::vec3 bestBox = glm::clamp(la, -h, h);
    // Candidates are compared by squared distance, and the one square root is taken at the end.
    float best = glm::dot(la - bestBox, la - bestBox);
    glm::vec3 clampedB = glm::clamp(lb, -h, h);
    float distanceB = glm::dot(lb - clampedB, lb - clampedB);
    if (distanceB < best)
    {
        best = distanceB;
        bestSegment = lb;
        bestBox = clampedB;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        int u = (axis + 1) % 3;
        int v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner)
        {
            glm::vec3 e0{0.0f};
            // The two bits of corner choose the signs on the other two axes, giving the four edges
            // parallel to this axis and twelve over the outer loop.
            e0[u] = (corner & 1) ? h[u] : -h[u];
            e0[v] = (corner & 2) ? h[v] : -h[v];
            glm::vec3 e1 = e0;
            e0[axis] = -h[axis];
            e1[axis] = h[axis];
            glm::vec3 onS;
            glm::vec3 onE;
            ClosestPointsOfSegments(la, lb, e0, e1, onS, onE);
            float distance = glm::dot(onS - onE, onS - onE);
            if (distance < best)
            {
                best = distance;
                bestSegment = onS;
                bestBox = onE;
            }
        }
    }
    // The search ran in the box's frame, so its points are turned back into world space; the
    // distance needs no change because a rotation keeps lengths.
    onSegment = box.centre + box.rotation * bestSegment;
    onBox = box.centre + box.rotation * bestBox;
    return std::sqrt(best);
}

namespace
{
bool BoxesOverlap(const BoxShape& a, const BoxShape& b)
{
    // Separating axes: the three face normals of each box and the nine edge
    // cross products. The small bias on |R| keeps near-parallel edge axes,
    // whose cross products vanish, from separating boxes that touch.
    glm::mat3 r;
    glm::mat3 absR;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // Column j of r is b's axis j expressed in a's frame, so the first index is b's axis
            // and the second is a's.
            r[j][i] = glm::dot(a.rotation[i], b.rotation[j]);
            absR[j][i] = std::abs(r[j][i]) + 1e-6f;
        }
    }
    glm::vec3 worldOffset = b.centre - a.centre;
    glm::vec3 t{glm::dot(worldOffset, a.rotation[0]), glm::dot(worldOffset, a.rotation[1]),
                glm::dot(worldOffset, a.rotation[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i)
    {
        // rb is half the width of b seen along a's axis i. A box with half extents of 1 turned 45
        // degrees about z reaches about 1.414 along x, so against an equal unturned box the gap
        // opens once the centres are more than 2.414 apart there.
        float rb = eb[0] * absR[0][i] + eb[1] * absR[1][i] + eb[2] * absR[2][i];
        if (std::abs(t[i]) > ea[i] + rb)
        {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j)
    {
        float ra = ea[0] * absR[j][0] + ea[1] * absR[j][1] + ea[2] * absR[j][2];
        float projection = t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2];
        if (std::abs(projection) > ra + eb[j])
        {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            // The axis is a's axis i crossed with b's axis j. It is not normalised, since its
            // length scales both sides of the comparison alike, and each box's own crossed axis
            // adds nothing because it is perpendicular to the result.
            float ra = ea[i1] * absR[j][i2] + ea[i2] * absR[j][i1];
            float rb = eb[j1] * absR[j2][i] + eb[j2] * absR[j1][i];
            float projection = t[i2] * r[j][i1] - t[i1] * r[j][i2];
            if (std::abs(projection) > ra + rb)
            {
                return false;
            }
        }
    }
    return true;
}

// Treats a-b as a segment thickened by radius: a capsule passes its own ends, a sphere passes its
// centre twice.
bool SegmentWithin(glm::vec3 a, glm::vec3 b, float radius, const Shape& shape)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
        {
            glm::vec3 onSegment;
            glm::vec3 onBox;
            return SegmentBoxDistance(a, b, shape.box, onSegment, onBox) <= radius;
        }
        case ShapeKind::Sphere:
        {
            glm::vec3 p = ClosestPointOnSegment(shape.sphere.centre, a, b);
            float reach = radius + shape.sphere.radius;
            // Squares are compared to spare a square root: radii 1 and 2 touch up to a squared
            // distance of 9.
            return glm::dot(p - shape.sphere.centre, p - shape.sphere.centre) <= reach * reach;
        }
        case ShapeKind::Capsule:
        {
            glm::vec3 onFirst;
            glm::vec3 onSecond;
            ClosestPointsOfSegments(a, b, shape.capsule.a, shape.capsule.b, onFirst, onSecond);
            float reach = radius + shape.capsule.radius;
            return glm::dot(onFirst - onSecond, onFirst - onSecond) <= reach * reach;
        }
    }
    return false;
}
}  // namespace

bool Overlaps(const SphereShape& sphere, const Shape& shape)
{
    if (shape.kind == ShapeKind::Box)
    {
        // Measured in the box's frame, where a centre inside is exactly 0 away.
        glm::vec3 local = glm::transpose(shape.box.rotation) * (sphere.centre - shape.box.centre);
        glm::vec3 outside =
            local - glm::clamp(local, -shape.box.halfExtents, shape.box.halfExtents);
        return glm::dot(outside, outside) <= sphere.radius * sphere.radius;
    }
    return SegmentWithin(sphere.centre, sphere.centre, sphere.radius, shape);
}

bool Overlaps(const Shape& first, const Shape& second)
{
    if (first.kind == ShapeKind::Box && second.kind == ShapeKind::Box)
    {
        return BoxesOverlap(first.box, second.box);
    }
    // The swap puts the box second, where the tests below expect it. It cannot repeat, because
    // second is not a box once the pair test above has failed.
    if (first.kind == ShapeKind::Box)
    {
        return Overlaps(second, first);
    }
    if (first.kind == ShapeKind::Sphere)
    {
        return Overlaps(first.sphere, second);
    }
    return SegmentWithin(first.capsule.a, first.capsule.b, first.capsule.radius, second);
}

}  // namespace ks
