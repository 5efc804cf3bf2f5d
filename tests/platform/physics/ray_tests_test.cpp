/*
 * Checks the ray tests for boxes, spheres, capsules and axis-aligned boxes, by tables of
 * hand-worked cases and by a seeded random comparison. The tables fix the edge rules: what counts
 * as a hit on a boundary, at the range limit or from inside. The random test runs the same rays
 * through IntersectRay and through the prepared-box path (PrepareBox, ToBoxFrame, BoxSlabs,
 * BoxFaceNormal) and demands identical answers. Tests share only constants and the case type, so
 * they can run in any order.
 */
#include "platform/physics/ray_tests.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <random>

namespace ks
{
namespace
{

constexpr float INF = std::numeric_limits<float>::infinity();

// One row of the shape tables. The direction need not be unit length, because the loops normalise
// it; distance is therefore in world units along the ray, not in multiples of the direction as
// written.
struct RayCase
{
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::optional<float> distance;  // nothing: a miss
    // Compared only after a hit, so rows that expect a miss leave it out.
    glm::vec3 normal{0.0f};
};

// The unit box centred on the origin (faces at +-1).
const BoxShape UNIT_BOX{.centre = {0, 0, 0}, .rotation = glm::mat3(1.0f), .halfExtents = {1, 1, 1}};

TEST(RayTestsTest, BoxCases)
{
    // The range limit is inclusive: 4.0 reaches the face at 4.0, 3.999 does not. A start on a face
    // hits at 0 only when heading in. Where two faces are entered together the lower axis gives
    // the normal: x before z in "onto an edge", and y before z in "diagonal onto the top", which
    // falls 4 while z goes from -2 to -1, so its length is 4 * sqrt(1 + 0.25²).
    const RayCase cases[] = {
        {"straight at a face", {0, 0, -5}, {0, 0, 1}, INF, 4.0f, {0, 0, -1}},
        {"limited, reaching", {0, 0, -5}, {0, 0, 1}, 4.0f, 4.0f, {0, 0, -1}},
        {"limited, short", {0, 0, -5}, {0, 0, 1}, 3.999f, std::nullopt},
        {"pointing away", {0, 0, -5}, {0, 0, -1}, INF, std::nullopt},
        {"starting inside", {0.2f, 0.3f, 0}, {0, 0, 1}, INF, std::nullopt},
        {"on a face, pointing in", {0, 0, -1}, {0, 0, 1}, INF, 0.0f, {0, 0, -1}},
        {"on a face, pointing out", {0, 0, -1}, {0, 0, -1}, INF, std::nullopt},
        {"on a face, sliding along it", {0, 0, -1}, {1, 0, 0}, INF, std::nullopt},
        {"exactly along a face plane, crossing it", {-5, 1, 0}, {1, 0, 0}, INF, 4.0f, {-1, 0, 0}},
        {"along a face plane, beside the box", {-5, 1, 3}, {1, 0, 0}, INF, std::nullopt},
        {"just outside a face plane", {-5, 1.0001f, 0}, {1, 0, 0}, INF, std::nullopt},
        {"onto an edge", {-5, 0, -5}, {1, 0, 1}, INF, 4.0f * std::sqrt(2.0f), {-1, 0, 0}},
        {"diagonal onto the top",
         {0, 5, -2},
         {0, -1, 0.25f},
         INF,
         4.0f * std::sqrt(1.0625f),
         {0, 1, 0}},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ray ray{c.origin, glm::normalize(c.direction), c.maxDistance};
        ShapeHit hit;
        bool got = IntersectRay(ray, UNIT_BOX, hit);
        // Stops the test on a mismatch, since the checks below dereference the optional, which is
        // empty for an expected miss.
        ASSERT_EQ(got, c.distance.has_value());
        if (got)
        {
            EXPECT_NEAR(hit.distance, *c.distance, 1e-5f);
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-5f);
        }
    }
}

// Turned 45 degrees, the box points an edge at the ray, sqrt(2) in front of its centre, so the hit
// is at about 8.586. A normal left in the box's own frame would have a component of 1 and fail.
TEST(RayTestsTest, RotatedBoxNormalIsInWorldSpace)
{
    BoxShape box{
        .centre = {0, 0, 10},
        .rotation = glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))),
        .halfExtents = {1, 1, 1}};
    ShapeHit hit;
    ASSERT_TRUE(IntersectRay(Ray{{0, 0, 0}, {0, 0, 1}, INF}, box, hit));
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-5f);
    // A vertical edge faces the ray; both faces meeting there give these numbers.
    EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), 1e-5f);
    // The sign of z is checked because the normal must face the ray; x may have either sign,
    // depending on which of the two faces wins.
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-5f);
}

// The single ray cast tests boxes made ready once (PrepareBox) in vector
// lanes; it must give exactly what IntersectRay gives, hit or miss and the
// bits of distance and normal, or single casts and ray fans would part. Rays
// parallel to the box axes, lying in face planes and starting on faces are
// the ones where a lane and a scalar path could round or choose differently.
TEST(RayTestsTest, PreparedBoxGivesTheBitsOfIntersectRay)
{
    // The fixed seed makes a failure repeatable with the same build. Another standard library may
    // draw other values from the same engine, so box and ray numbers need not match across
    // platforms.
    std::mt19937 random(31);
    std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
    std::uniform_real_distribution<float> size(0.2f, 2.5f);
    std::uniform_int_distribution<int> pick(0, 5);
    int hits = 0;
    for (int boxIndex = 0; boxIndex < 40; ++boxIndex)
    {
        // Half the boxes are turned about y only, as most scenery is.
        glm::quat turn = boxIndex % 2 == 0
                             ? glm::angleAxis(spread(random), glm::vec3(0, 1, 0))
                             : glm::normalize(glm::quat(spread(random), spread(random),
                                                        spread(random), spread(random)));
        BoxShape box{.centre = {spread(random), spread(random), spread(random)},
                     .rotation = glm::mat3_cast(turn),
                     .halfExtents = {size(random), size(random), size(random)}};
        BoxLanes prepared = PrepareBox(box);
        glm::vec3 axisX = box.rotation[0];
        for (int rayIndex = 0; rayIndex < 200; ++rayIndex)
        {
            glm::vec3 origin{spread(random) * 2.0f, spread(random) * 2.0f, spread(random) * 2.0f};
            glm::vec3 direction{spread(random), spread(random), spread(random)};
            // Cases 0 to 2 get a sixth of the rays each; the default takes the other half, so that
            // enough rays hit.
            switch (pick(random))
            {
                case 0:  // along a world axis
                    direction = {0.0f, 0.0f, direction.z};
                    break;
                case 1:  // along a box axis, from a face plane
                    direction = axisX;
                    // The centre of the +y face. With the direction along the box's x axis the ray
                    // stays in that face's plane, where the last bit of rounding can decide the
                    // answer.
                    origin = box.centre + box.rotation[1] * box.halfExtents.y;
                    break;
                case 2:  // flat, like a vision cone's rays
                    direction.y = 0.0f;
                    break;
                default:  // at the box, most of them through it
                    direction = box.centre + direction * 0.3f - origin;
                    break;
            }
            // Normalising a zero vector would give NaN, and comparisons with NaN would prove
            // nothing.
            if (glm::length(direction) == 0.0f)
            {
                continue;
            }
            Ray ray{origin, glm::normalize(direction), rayIndex % 3 == 0 ? INF : 6.0f};
            ShapeHit expected;
            bool meets = IntersectRay(ray, box, expected);

            Lanes o{origin.x, origin.y, origin.z, 0.0f};
            Lanes d{ray.direction.x, ray.direction.y, ray.direction.z, 0.0f};
            // Kept in a variable because its component on the entered axis is needed again for the
            // normal: its sign tells which of the two opposite faces was met.
            Lanes localDirection = ToBoxFrame(d, prepared);
            float distance = -1.0f;
            int axis = -1;
            // The origin is a point, so the centre is subtracted before turning it; the direction
            // is only turned.
            bool got = BoxSlabs(ToBoxFrame(o - prepared.centre, prepared), localDirection,
                                prepared.half, ray.maxDistance, distance, axis);
            ASSERT_EQ(got, meets) << "box " << boxIndex << " ray " << rayIndex;
            if (!got)
            {
                // After a miss axis may still be -1, which must not be used as an index below.
                continue;
            }
            ++hits;
            // Compares bits because == on floats would let 0.0 and -0.0 pass as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(distance),
                      std::bit_cast<std::uint32_t>(expected.distance))
                << "box " << boxIndex << " ray " << rayIndex;
            EXPECT_EQ(BoxFaceNormal(box, axis, localDirection[axis]), expected.normal)
                << "box " << boxIndex << " ray " << rayIndex;
        }
    }
    // Guards against a comparison that passes because nearly everything misses: over a quarter of
    // the 8000 rays must hit.
    EXPECT_GT(hits, 2000) << hits;
}

TEST(RayTestsTest, SphereCases)
{
    const SphereShape sphere{.centre = {0, 0, 0}, .radius = 2.0f};
    // Touching at one point counts as a hit, while starting inside is a miss. In the far case the
    // ray passes 1 from the centre, so it enters sqrt(4 - 1) before the middle. The squared
    // distance there is about 1e8, where neighbouring floats are 8 apart, so a plain float
    // quadratic would lose the squared radius of 4.
    const RayCase cases[] = {
        {"through the middle", {0, 0, -10}, {0, 0, 1}, INF, 8.0f, {0, 0, -1}},
        {"grazing the side exactly", {2, 0, -10}, {0, 0, 1}, INF, 10.0f, {1, 0, 0}},
        {"passing a hair outside", {2.001f, 0, -10}, {0, 0, 1}, INF, std::nullopt},
        {"starting inside", {0, 1, 0}, {0, 0, 1}, INF, std::nullopt},
        {"behind the origin", {0, 0, 10}, {0, 0, 1}, INF, std::nullopt},
        {"far away, long ray",
         {0, 1, -1e4f},
         {0, 0, 1},
         INF,
         1e4f - std::sqrt(3.0f),
         {0, 0.5f, -std::sqrt(0.75f)}},
        {"short of it", {0, 0, -10}, {0, 0, 1}, 7.9f, std::nullopt},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        bool got =
            IntersectRay(Ray{c.origin, glm::normalize(c.direction), c.maxDistance}, sphere, hit);
        ASSERT_EQ(got, c.distance.has_value());
        if (got)
        {
            // The tolerance grows with distance, since floats near 1e4 are about 0.001 apart.
            EXPECT_NEAR(hit.distance, *c.distance, 1e-5f * std::max(1.0f, *c.distance));
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
        }
    }
}

TEST(RayTestsTest, CapsuleCases)
{
    // Axis along y from -1 to 1, radius 0.5: 3 tall in all.
    const CapsuleShape capsule{.a = {0, -1, 0}, .b = {0, 1, 0}, .radius = 0.5f};
    // The slanted cap row: 0.3 off the axis with radius 0.5, the surface lies sqrt(0.25 - 0.09) =
    // 0.4 below the cap centre at y = -1. The ray from -5 meets it at -1.4, after 3.6, and the
    // normal is (0.3, -0.4) / 0.5.
    const RayCase cases[] = {
        {"into the body", {-5, 0.3f, 0}, {1, 0, 0}, INF, 4.5f, {-1, 0, 0}},
        {"onto the top cap", {0, 5, 0}, {0, -1, 0}, INF, 3.5f, {0, 1, 0}},
        {"onto the bottom cap, slanted", {0.3f, -5, 0}, {0, 1, 0}, INF, 3.6f, {0.6f, -0.8f, 0}},
        {"past the top cap", {-5, 1.51f, 0}, {1, 0, 0}, INF, std::nullopt},
        {"starting in a cap", {0, 1.4f, 0}, {1, 0, 0}, INF, std::nullopt},
        {"parallel to the axis, beside it", {0.6f, -5, 0}, {0, 1, 0}, INF, std::nullopt},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        bool got =
            IntersectRay(Ray{c.origin, glm::normalize(c.direction), c.maxDistance}, capsule, hit);
        ASSERT_EQ(got, c.distance.has_value());
        if (got)
        {
            EXPECT_NEAR(hit.distance, *c.distance, 1e-5f);
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        }
    }
}

// Unlike the shape tests, a ray starting inside the bounds does meet them, with entry 0.
TEST(RayTestsTest, RayMeetsAabbCases)
{
    Aabb box{{-1, -1, -1}, {1, 1, 1}};
    struct Case
    {
        glm::vec3 origin;
        // Must be unit length as written in the table; this loop does not normalise it.
        glm::vec3 direction;
        float maxDistance;
        bool meets;
        float entry;
    };
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, INF, true, 4.0f},
        {{-5, 0.999f, 0}, {1, 0, 0}, INF, true, 4.0f},  // parallel, just inside a plane
        {{-5, 1.001f, 0}, {1, 0, 0}, INF, false, 0.0f},
        {{0, 0, 0}, {0, 1, 0}, INF, true, 0.0f},  // from inside
        {{-5, 0, 0}, {-1, 0, 0}, INF, false, 0.0f},
        {{-5, 0, 0}, {1, 0, 0}, 3.9f, false, 0.0f},
        {{-5, -5, 0}, glm::normalize(glm::vec3(1, 1, 0)), INF, true, 4.0f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases)
    {
        Ray ray{c.origin, c.direction, c.maxDistance};
        float entry = -1.0f;
        // Every direction in the table has a zero component, whose plain reciprocal would be
        // infinite, so the inverse comes from SafeInverse.
        ASSERT_EQ(RayMeetsAabb(ray, SafeInverse(c.direction), box, entry), c.meets)
            << c.origin.x << " " << c.origin.y;
        if (c.meets)
        {
            EXPECT_NEAR(entry, c.entry, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace ks
