#include "platform/physics/overlap_tests.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/physics/reference_scene.h"

namespace ks
{
namespace
{

using testing::dvec3;

// The reference distance between two shapes: the smallest signed distance of
// the first over the points of the second's core (a sphere's centre, a
// capsule's axis, a box's solid), minus the second's radius. A signed distance
// is convex, so nested ternary searches over the core's parameters find it.
double ReferenceGap(const Shape& first, const Shape& second)
{
    auto f = [&](dvec3 p) { return testing::SignedDistance(first, p); };
    // The least of g over [0, 1], its ends included.
    auto minimise = [](auto&& g, int iterations) {
        return std::min(
            {testing::GoldenSection(g, 0.0, 1.0, iterations, 0.0).least, g(0.0), g(1.0)});
    };
    switch (second.kind)
    {
        case ShapeKind::Sphere:
            return f(dvec3(second.sphere.centre)) - second.sphere.radius;
        case ShapeKind::Capsule:
        {
            dvec3 a(second.capsule.a);
            dvec3 b(second.capsule.b);
            return minimise([&](double s) { return f(a + (b - a) * s); }, 60) -
                   second.capsule.radius;
        }
        case ShapeKind::Box:
        {
            glm::dmat3 r(second.box.rotation);
            dvec3 c(second.box.centre);
            dvec3 h(second.box.halfExtents);
            auto at = [&](double u, double v, double w)
            { return f(c + r * ((dvec3(u, v, w) * 2.0 - 1.0) * h)); };
            return minimise(
                [&](double u)
                {
                    return minimise([&](double v)
                                    { return minimise([&](double w) { return at(u, v, w); }, 22); },
                                    22);
                },
                22);
        }
    }
    return 0.0;
}

// Every pair of shape kinds, random poses: Overlaps must agree with the
// reference except within a millimetre of touching, where the reference's
// search is not that precise.
TEST(OverlapTestsTest, ShapePairsAgreeWithReference)
{
    std::mt19937 random(2024);
    int overlapping = 0;
    int compared = 0;
    for (int round = 0; round < 8; ++round)
    {
        std::vector<testing::SceneShape> scene = testing::RandomScene(random, 12, 2.5f);
        for (std::size_t i = 0; i < scene.size(); ++i)
        {
            for (std::size_t j = 0; j < scene.size(); ++j)
            {
                if (i == j)
                {
                    continue;
                }
                const Shape& a = scene[i].shape;
                const Shape& b = scene[j].shape;
                // Bounding spheres apart by more than the margin: the shapes are too,
                // and the search can be spared.
                dvec3 ca(0.0);
                dvec3 cb(0.0);
                double ra = 0.0;
                double rb = 0.0;
                testing::BoundingSphere(a, ca, ra);
                testing::BoundingSphere(b, cb, rb);
                if (glm::length(ca - cb) - ra - rb > 1e-3)
                {
                    ++compared;
                    ASSERT_FALSE(Overlaps(a, b)) << "round " << round;
                    continue;
                }
                // Boxes are searched as the second shape: a box's solid is the
                // only core that needs the nested search.
                double gap = a.kind == ShapeKind::Box && b.kind != ShapeKind::Box
                                 ? ReferenceGap(b, a)
                                 : ReferenceGap(a, b);
                if (std::abs(gap) < 1e-3)
                {
                    continue;
                }
                ++compared;
                ASSERT_EQ(Overlaps(a, b), gap <= 0.0)
                    << "round " << round << " kinds " << int(a.kind) << "," << int(b.kind)
                    << " gap " << gap;
                overlapping += gap <= 0.0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(overlapping, compared / 10);
    EXPECT_LT(overlapping, compared * 9 / 10);
}

TEST(OverlapTestsTest, TouchingShapesOverlap)
{
    Shape box = MakeBox({}, {}, {2, 2, 2});
    struct Case
    {
        const char* name;
        Shape other;
        bool overlaps;
    };
    const Case cases[] = {
        {"sphere touching a face", MakeSphere({}, {2, 0, 0}, 1.0f), true},
        {"sphere a hair off a face", MakeSphere({}, {2.001f, 0, 0}, 1.0f), false},
        {"sphere off a corner", MakeSphere({}, {1.5f, 1.5f, 1.5f}, 1.0f), true},
        {"sphere beyond a corner", MakeSphere({}, {1.5f, 1.5f, 1.5f}, 0.85f), false},
        {"box face to face", MakeBox({}, {2, 0, 0}, {2, 2, 2}), true},
        {"box edge on, apart",
         MakeBox({.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))},
                 {2.5f, 0, 0}, {1, 1, 1}),
         false},
        {"capsule across a face", MakeCapsule({}, {0, 1.5f, 0}, 0.5f, 5.0f, CapsuleAxis::X), true},
        {"capsule over an edge", MakeCapsule({}, {0, 1.5f, 1.5f}, 0.5f, 5.0f, CapsuleAxis::X),
         false},
        {"capsule through the box", MakeCapsule({}, {}, 0.1f, 10.0f, CapsuleAxis::Z), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Overlaps(box, c.other), c.overlaps) << c.name;
        EXPECT_EQ(Overlaps(c.other, box), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(OverlapTestsTest, SegmentBoxDistanceGivesClosestPoints)
{
    BoxShape box{.halfExtents = {1, 1, 1}};
    struct Case
    {
        glm::vec3 a;
        glm::vec3 b;
        float distance;
    };
    const Case cases[] = {
        {{3, -5, 0}, {3, 5, 0}, 2.0f},                   // parallel to a face
        {{2, 2, -5}, {2, 2, 5}, std::sqrt(2.0f)},        // parallel to an edge
        {{-5, 3, -1}, {5, 3, 1}, 2.0f},                  // across, above the top face
        {{0, 0, 0}, {0, 5, 0}, 0.0f},                    // from inside
        {{3, 0, 3}, {-3, 0, 3}, 2.0f},                   // crossing above a face
        {{2, 3, 0}, {3, 2, 0}, std::sqrt(2.0f) * 1.5f},  // beside an edge
    };
    for (const Case& c : cases)
    {
        glm::vec3 onSegment;
        glm::vec3 onBox;
        float distance = SegmentBoxDistance(c.a, c.b, box, onSegment, onBox);
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        EXPECT_NEAR(glm::length(onSegment - onBox), distance, 1e-5f);
        EXPECT_LT(glm::length(ClosestPointOnSegment(onSegment, c.a, c.b) - onSegment), 1e-5f);
        EXPECT_LT(glm::length(ClosestPointOnBox(onBox, box) - onBox), 1e-5f);
    }
}

}  // namespace
}  // namespace ks
