// PhysicsWorld::MoveCapsule: the sweep behind the character controller.
//
// The capsule advances in steps of at most half its radius; after each step
// every solid collider it now overlaps pushes it out along the shortest way.
// A step can therefore never carry the capsule's axis into a shape it was
// clear of, so it cannot tunnel, and pushing out only ever removes the part
// of a step that runs into a surface: what runs along it is kept, which is
// the slide. Push directions come from the closest points between the
// capsule's axis and the shape, so the seam between two boxes of a flat wall
// pushes straight out of the wall and never catches the capsule.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "platform/physics/overlap_tests.h"
#include "platform/physics/physics_world.h"

namespace ks
{

namespace
{
// Enough for a body wedged in a corner with a floor and a roof.
constexpr int RESOLVE_PASSES = 8;
// Penetrations below this are rounding, not contact.
constexpr float SLOP = 1e-6f;
constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

struct Push
{
    glm::vec3 normal{0.0f};
    float depth = 0.0f;
};

// The way out of a box for an axis that lies inside it: along the box face
// that needs the shortest push.
Push OutOfBox(glm::vec3 a, glm::vec3 b, float radius, const BoxShape& box)
{
    glm::mat3 toLocal = glm::transpose(box.rotation);
    glm::vec3 la = toLocal * (a - box.centre);
    glm::vec3 lb = toLocal * (b - box.centre);
    Push best;
    best.depth = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        float h = box.halfExtents[axis] + radius;
        float up = h - std::min(la[axis], lb[axis]);
        float down = h + std::max(la[axis], lb[axis]);
        if (up < best.depth)
        {
            best.depth = up;
            best.normal = box.rotation[axis];
        }
        if (down < best.depth)
        {
            best.depth = down;
            best.normal = -box.rotation[axis];
        }
    }
    return best;
}

Push PushFrom(glm::vec3 onAxis, glm::vec3 onShape, float reach)
{
    glm::vec3 away = onAxis - onShape;
    float distance = glm::length(away);
    if (distance >= reach)
    {
        return {};
    }
    return {distance > 0.0f ? away / distance : UP, reach - distance};
}

Push PushOut(glm::vec3 a, glm::vec3 b, float radius, const Shape& shape)
{
    switch (shape.kind)
    {
        case ShapeKind::Box:
        {
            glm::vec3 onAxis;
            glm::vec3 onBox;
            float distance = SegmentBoxDistance(a, b, shape.box, onAxis, onBox);
            if (distance <= 0.0f)
            {
                return OutOfBox(a, b, radius, shape.box);
            }
            return PushFrom(onAxis, onBox, radius);
        }
        case ShapeKind::Sphere:
            return PushFrom(ClosestPointOnSegment(shape.sphere.centre, a, b), shape.sphere.centre,
                            radius + shape.sphere.radius);
        case ShapeKind::Capsule:
        {
            glm::vec3 onAxis;
            glm::vec3 onOther;
            ClosestPointsOfSegments(a, b, shape.capsule.a, shape.capsule.b, onAxis, onOther);
            return PushFrom(onAxis, onOther, radius + shape.capsule.radius);
        }
    }
    return {};
}

bool Finite(glm::vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

CapsuleMove PhysicsWorld::MoveCapsule(const CapsuleShape& capsule, glm::vec3 displacement,
                                      ColliderId self) const
{
    CapsuleMove result;
    Shape moving;
    moving.kind = ShapeKind::Capsule;
    moving.capsule = capsule;
    if (!Finite(displacement) || !IsFinite(moving))
    {
        return result;
    }
    Refresh();
    float radius = capsule.radius;
    float length = glm::length(displacement);

    // Pushing out moves the capsule at most a radius beyond its swept path.
    Aabb from = BoundsOf(capsule);
    Aabb region = from.Merged({from.min + displacement, from.max + displacement});
    region = {region.min - glm::vec3(radius), region.max + glm::vec3(radius)};
    scratch.clear();
    QueryBoth(region,
              [&](std::uint32_t index)
              {
                  const Slot& slot = slots[index];
                  if (slot.desc.enabled && !slot.desc.isTrigger &&
                      !(index == self.index && slot.generation == self.generation))
                  {
                      scratch.push_back(index);
                  }
              });
    std::sort(scratch.begin(), scratch.end(),
              [&](std::uint32_t x, std::uint32_t y) { return slots[x].serial < slots[y].serial; });

    int steps = 1;
    if (radius > 0.0f && length > 0.0f)
    {
        steps = static_cast<int>(std::ceil(length / (0.5f * radius)));
        steps = std::clamp(steps, 1, MAX_SWEEP_STEPS);
    }
    glm::vec3 step = displacement / static_cast<float>(steps);
    glm::vec3 a = capsule.a;
    glm::vec3 b = capsule.b;
    // The sum of the pushes, so that a move that touches nothing comes back
    // exactly as asked, free of the steps' rounding.
    glm::vec3 pushed{0.0f};
    for (int s = 0; s < steps; ++s)
    {
        a += step;
        b += step;
        // The deepest contact is resolved first: at the seam of two boxes the
        // face in front is deeper than the edge beside, and resolving it
        // first leaves the edge clear instead of deflecting the body sideways.
        for (int pass = 0; pass < RESOLVE_PASSES; ++pass)
        {
            Push deepest;
            for (std::uint32_t index : scratch)
            {
                Push push = PushOut(a, b, radius, slots[index].desc.shape);
                if (push.depth > deepest.depth)
                {
                    deepest = push;
                }
            }
            if (deepest.depth <= SLOP)
            {
                break;
            }
            a += deepest.normal * deepest.depth;
            b += deepest.normal * deepest.depth;
            pushed += deepest.normal * deepest.depth;
            if (deepest.normal.y > 0.7f)
            {
                result.flags |= COLLIDED_BELOW;
            }
            else if (deepest.normal.y < -0.7f)
            {
                result.flags |= COLLIDED_ABOVE;
            }
            else
            {
                result.flags |= COLLIDED_SIDES;
            }
        }
    }
    result.displacement = displacement + pushed;
    return result;
}

}  // namespace ks
