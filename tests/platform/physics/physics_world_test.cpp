/*
 * Tests the collision world on bare shapes, without scene objects. The random tests build a scene,
 * work out the answer by looping over every shape or by asking a second query path, and demand
 * that the world agrees; the small tests place a few shapes by hand, so the expected numbers can
 * be checked on paper. Generators have fixed seeds, so a failing scene and ray number can be found
 * again. Near-ties and tangents are skipped against the double-precision reference, while
 * comparisons between two paths of the world itself are exact.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>
#include <random>

#include "platform/physics/reference_scene.h"

namespace ks
{
namespace
{

using testing::dvec3;
using testing::ReferenceRay;
using testing::SceneShape;

// Serves as the unlimited ray range and as the "no second hit yet" distance in Brute.
constexpr float INF = std::numeric_limits<float>::infinity();

// A world together with the list of shapes it was built from. ids[i] is the handle of scene[i],
// and shapes are added in list order, so index order is also order of addition, which decides ties
// and the order of results.
struct World
{
    PhysicsWorld world;
    std::vector<SceneShape> scene;
    std::vector<ColliderId> ids;

    explicit World(std::vector<SceneShape> shapes) : scene(std::move(shapes))
    {
        for (const SceneShape& s : scene)
        {
            ids.push_back(world.Add({.shape = s.shape,
                                     .layer = s.layer,
                                     .isTrigger = s.isTrigger,
                                     .isStatic = s.isStatic}));
        }
    }

    // The filter rule written out a second time for the reference: triggers need hitTriggers, and
    // the shape's layer bit must be in the mask. Shapes here are all enabled, so that flag plays
    // no part.
    bool Passes(std::size_t i, const QueryFilter& filter) const
    {
        return (filter.hitTriggers || !scene[i].isTrigger) &&
               (filter.mask & LayerBit(scene[i].layer)) != 0;
    }
};

// The reference answer for one ray. index and distance mean something only when hit is true.
struct Brute
{
    bool hit = false;
    std::size_t index = 0;
    double distance = 0.0;
    double runnerUp = INF;  // the next closest distance, to see ties
    bool grazed = false;    // some shape was missed or hit by a hair
};

// Tests the ray against each shape that passes the filter, in double precision and with no tree.
// The direction is normalised first, so distances are in world units whatever its length.
Brute BruteRay(const World& w, glm::vec3 origin, glm::vec3 direction, float maxDistance,
               const QueryFilter& filter)
{
    Brute result;
    dvec3 o(origin);
    dvec3 d = glm::normalize(dvec3(direction));
    for (std::size_t i = 0; i < w.scene.size(); ++i)
    {
        if (!w.Passes(i, filter))
        {
            continue;
        }
        double approach = 0.0;
        auto hit = ReferenceRay(w.scene[i].shape, o, d, maxDistance, &approach);
        // Two cases are too close to call between float and double: passing within 0.1 mm of a
        // surface, and hitting within 0.1 mm of the ray's end. With an infinite range the second
        // test is never true.
        if (std::abs(approach) < 1e-4 || (hit && std::abs(hit->distance - maxDistance) < 1e-4))
        {
            result.grazed = true;
        }
        if (!hit)
        {
            continue;
        }
        // The strict comparison keeps the earlier shape on an exact tie. For hits at 5, 3 and 4 in
        // that order, distance goes 5, 3, 3 and runnerUp goes INF, 5, 4: a beaten leader becomes
        // the runner-up, and a later hit can still replace it.
        if (!result.hit || hit->distance < result.distance)
        {
            result.runnerUp = result.hit ? result.distance : INF;
            result.hit = true;
            result.index = i;
            result.distance = hit->distance;
        }
        else
        {
            result.runnerUp = std::min(result.runnerUp, hit->distance);
        }
    }
    return result;
}

// Random scenes with every kind of shape, static and moving, random rays and
// masks: the world must agree with the brute-force reference on hit or miss,
// the collider hit and the distance. Rays that graze a shape within 0.1 mm
// are left out of the hit-or-miss comparison (float and double may round a
// tangent either way); they are counted and must stay rare.
TEST(PhysicsWorldTest, RaycastsAgreeWithBruteForceReference)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> spread(-9.0f, 9.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int compared = 0;
    int hits = 0;
    int grazes = 0;
    for (int sceneIndex = 0; sceneIndex < 6; ++sceneIndex)
    {
        World w(testing::RandomScene(random, 45, 7.0f));
        for (int rayIndex = 0; rayIndex < 700; ++rayIndex)
        {
            glm::vec3 origin{spread(random), spread(random), spread(random)};
            // Lengths run from 0.5 to 3.5 on purpose: the reported distance and the range must not
            // scale with the direction vector.
            glm::vec3 direction = testing::RandomDirection(random) * (0.5f + unit(random) * 3.0f);
            float maxDistance = rayIndex % 5 == 0 ? INF : 1.0f + unit(random) * 30.0f;
            // A random mask covers layers 0 to 3 and can be 0, which lets nothing through and must
            // give a miss. The moduli 5, 3 and 4 share no factor, so unlimited range, full mask
            // and triggers occur in every combination.
            QueryFilter filter{.mask = rayIndex % 3 == 0 ? ALL_LAYERS : LayerMask(random() % 16),
                               .hitTriggers = rayIndex % 4 == 0};
            Brute expected = BruteRay(w, origin, direction, maxDistance, filter);
            if (expected.grazed)
            {
                ++grazes;
                continue;
            }
            RaycastHit hit;
            bool got = w.world.Raycast(origin, direction, maxDistance, filter, hit);
            ++compared;
            // A fatal check, because the lines below read both the hit and the expected distance.
            ASSERT_EQ(got, expected.hit) << "scene " << sceneIndex << " ray " << rayIndex;
            if (!got)
            {
                continue;
            }
            ++hits;
            EXPECT_NEAR(hit.distance, expected.distance, 1e-5)
                << "scene " << sceneIndex << " ray " << rayIndex;
            // When two shapes are hit within 0.1 mm of each other, float rounding may swap them,
            // so the collider is compared only when the first is clearly ahead. The distance is
            // checked either way.
            if (expected.runnerUp - expected.distance > 1e-4)
            {
                EXPECT_EQ(hit.id, w.ids[expected.index])
                    << "scene " << sceneIndex << " ray " << rayIndex;
            }
            glm::vec3 unitDirection = glm::normalize(direction);
            // The point has to lie on the ray at the reported distance, which again uses the unit
            // direction.
            EXPECT_LT(glm::length(hit.point - (origin + unitDirection * hit.distance)), 1e-4f);
            EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
            EXPECT_LE(glm::dot(hit.normal, unitDirection), 1e-4f) << "normal faces the ray";
        }
    }
    // Guards against a test that passes by comparing nothing: over a tenth of the rays must hit,
    // and grazing rays must stay below one for every fifty compared.
    EXPECT_GT(hits, compared / 10);
    EXPECT_LT(grazes, compared / 50) << grazes << " grazing rays of " << compared;
}

// The distance from a sphere's centre to each shape decides membership; the
// world must list exactly those shapes, in the order they were added. Spheres
// within 0.1 mm of touching a shape are left out.
TEST(PhysicsWorldTest, SphereOverlapsAgreeWithBruteForceReference)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<float> spread(-12.0f, 12.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ColliderId> results;
    int nonEmpty = 0;
    int queries = 0;
    for (int sceneIndex = 0; sceneIndex < 6; ++sceneIndex)
    {
        World w(testing::RandomScene(random, 45, 10.0f));
        for (int query = 0; query < 500; ++query)
        {
            glm::vec3 centre{spread(random), spread(random), spread(random)};
            // Every tenth query has radius 0, which asks which shapes contain a point.
            float radius = query % 10 == 0 ? 0.0f : unit(random) * 4.0f;
            QueryFilter filter{.mask = query % 2 == 0 ? ALL_LAYERS : LayerMask(random() % 16),
                               .hitTriggers = query % 3 == 0};
            std::vector<ColliderId> expected;
            bool borderline = false;
            for (std::size_t i = 0; i < w.scene.size(); ++i)
            {
                // The signed distance is negative inside a shape, so the gap is how far the sphere
                // is from touching it. A centre 3 away with radius 3.5 gives -0.5, an overlap;
                // radius 2 gives 1, none.
                double gap = testing::SignedDistance(w.scene[i].shape, dvec3(centre)) - radius;
                // Shapes that the filter rejects count here as well, which only leaves out a few
                // more queries.
                borderline = borderline || std::abs(gap) < 1e-4;
                if (w.Passes(i, filter) && gap <= 0.0)
                {
                    expected.push_back(w.ids[i]);
                }
            }
            if (borderline)
            {
                continue;
            }
            ++queries;
            w.world.OverlapSphere(centre, radius, filter, results);
            // Neither list is sorted first, so this checks the order as well as the set. results
            // is also reused between queries, so leftovers from the previous one would show up
            // here.
            ASSERT_EQ(results, expected) << "scene " << sceneIndex << " query " << query;
            nonEmpty += results.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(nonEmpty, queries / 5);
}

// A fan must give, ray by ray, exactly what single casts give: same hit or
// miss, same collider, bit-identical distance, point and normal; its lean
// forms (ends only, from raw or prepared directions, all or some picked in
// any order) the same point and distance.
TEST(PhysicsWorldTest, RayFanEqualsSingleCasts)
{
    std::mt19937 random(7);
    World w(testing::RandomScene(random, 60, 8.0f));
    std::vector<glm::vec3> directions;
    // 901 rays from -45 to +45 degrees in steps of 0.1, with a slight wave in height so that they
    // do not all lie in one plane.
    for (int i = 0; i <= 900; ++i)
    {
        float angle = glm::radians(-45.0f + 0.1f * static_cast<float>(i));
        directions.push_back({std::sin(angle), 0.05f * std::cos(3.0f * angle), std::cos(angle)});
    }
    // Flat rays, as a vision cone casts them: parallel to the floor and, at
    // whole quarter turns, to the faces of unturned boxes.
    for (int i = 0; i < 360; i += 3)
    {
        float angle = glm::radians(static_cast<float>(i));
        directions.push_back({std::sin(angle), 0.0f, std::cos(angle)});
    }
    directions.push_back({0.0f, 1.0f, 0.0f});
    // A zero direction has no heading; the fan must treat it as a single cast does.
    directions.push_back({0.0f, 0.0f, 0.0f});
    // Unturned boxes, one with its floor in the plane of the origins' flat
    // rays and one above them: the slabs of rays parallel to an axis.
    for (glm::vec3 centre : {glm::vec3(4.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 5.0f),
                             glm::vec3(-5.0f, 1.5f, -9.0f), glm::vec3(1.0f, 3.0f, 2.0f)})
    {
        // These boxes go into the world only, not into w.scene or w.ids. That is fine here because
        // both answers come from the world and the brute-force reference is not used.
        w.world.Add({.shape = MakeBox({.position = centre}, {}, {2.0f, 2.0f, 2.0f})});
    }
    std::vector<std::optional<RaycastHit>> fan(directions.size());
    // Prepared once and used for both origins and all three ranges, as it depends on the
    // directions alone.
    FanDirections prepared;
    prepared.Assign(directions);
    // Every third ray from the far end back, and one index past the end.
    std::vector<std::uint32_t> picked;
    // The test sees i before the decrement and the body sees it after, so i runs from size - 1
    // down to 0 without the unsigned index wrapping round.
    for (std::size_t i = directions.size(); i-- > 0;)
    {
        if (i % 3 == 0)
        {
            picked.push_back(static_cast<std::uint32_t>(i));
        }
    }
    picked.push_back(static_cast<std::uint32_t>(directions.size()));
    std::vector<RayEnd> raw(directions.size());
    std::vector<RayEnd> all(directions.size());
    std::vector<RayEnd> some(picked.size());
    int hits = 0;
    for (glm::vec3 origin : {glm::vec3(0.0f), glm::vec3(-3.0f, 1.0f, -9.0f)})
    {
        for (float maxDistance : {6.0f, 15.0f, INF})
        {
            QueryFilter filter{.mask = 0b0111};
            w.world.RaycastFan(origin, directions, maxDistance, filter, fan);
            w.world.RaycastFanEnds(origin, directions, maxDistance, filter, raw);
            // An empty list of picks stands for all rays, so all[i] belongs to directions[i]. In
            // the next call some[k] belongs to directions[picked[k]]: results follow the order of
            // the picks.
            w.world.RaycastFanEnds(origin, prepared, {}, maxDistance, filter, all);
            w.world.RaycastFanEnds(origin, prepared, picked, maxDistance, filter, some);
            // Distance and point are compared only when both sides hit; on a miss they carry no
            // meaning.
            auto sameEnd = [](const RayEnd& end, bool got, const RaycastHit& single)
            {
                EXPECT_EQ(end.hit, got);
                if (got && end.hit)
                {
                    EXPECT_EQ(end.distance, single.distance);
                    EXPECT_EQ(end.point, single.point);
                }
            };
            for (std::size_t i = 0; i < directions.size(); ++i)
            {
                SCOPED_TRACE("ray " + std::to_string(i));
                RaycastHit single;
                bool got = w.world.Raycast(origin, directions[i], maxDistance, filter, single);
                sameEnd(raw[i], got, single);
                sameEnd(all[i], got, single);
                // Fatal, since fan[i] is dereferenced below whenever the single cast hit.
                ASSERT_EQ(fan[i].has_value(), got);
                if (!got)
                {
                    continue;
                }
                ++hits;
                // Plain equality on floats is intended: the fan has to produce the same bits as
                // the single cast, not merely close values.
                EXPECT_EQ(fan[i]->id, single.id);
                EXPECT_EQ(fan[i]->distance, single.distance);
                EXPECT_EQ(fan[i]->point, single.point);
                EXPECT_EQ(fan[i]->normal, single.normal);
            }
            // Stops before the last pick, whose index is past the end of directions and would be
            // read out of bounds here. That entry is checked on its own after the loop.
            for (std::size_t k = 0; k + 1 < picked.size(); ++k)
            {
                SCOPED_TRACE("picked ray " + std::to_string(picked[k]));
                RaycastHit single;
                bool got =
                    w.world.Raycast(origin, directions[picked[k]], maxDistance, filter, single);
                sameEnd(some[k], got, single);
            }
            EXPECT_FALSE(some.back().hit) << "an index past the end hits nothing";
        }
    }
    EXPECT_GT(hits, 500);
}

// Two identical boxes give an exact tie. The first is moving and the second static, so the winner
// must follow from the order of addition across both kinds. Once the first is removed, the second
// answers.
TEST(PhysicsWorldTest, EqualDistancesGoToTheColliderAddedFirst)
{
    PhysicsWorld world;
    Shape box = MakeBox({}, {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    ColliderId first = world.Add({.shape = box, .isStatic = false});
    ColliderId second = world.Add({.shape = box, .isStatic = true});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {}, hit));
    EXPECT_EQ(hit.id, first);
    world.Remove(first);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {}, hit));
    EXPECT_EQ(hit.id, second);
}

// The fan visits colliders nearest bounds first: here the box added second
// has the nearer bounds, and both front faces lie in one plane, so the fan
// meets the later box first and must still hand the tie to the earlier one.
TEST(PhysicsWorldTest, FanTiesGoToTheColliderAddedFirst)
{
    PhysicsWorld world;
    // From x = -1 the first box, spanning x 0 to 2, has its bounds about 4.12 away, while the
    // second, spanning x -2 to 2, is straight ahead at 4. Both front faces are at z = 4.
    ColliderId first = world.Add({.shape = MakeBox({}, {1.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f})});
    ColliderId second = world.Add({.shape = MakeBox({}, {0.0f, 0.0f, 5.0f}, {4.0f, 2.0f, 2.0f})});
    glm::vec3 origin{-1.0f, 0.0f, 0.0f};
    // The first ray reaches z = 4 at x = 1, on both faces, so the tie goes to the first box. The
    // second ray stays at x = -1, where only the second box lies.
    const std::vector<glm::vec3> directions{{2.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f}};
    const ColliderId expected[] = {first, second};
    std::vector<std::optional<RaycastHit>> fan(directions.size());
    world.RaycastFan(origin, directions, 20.0f, {}, fan);
    for (std::size_t i = 0; i < directions.size(); ++i)
    {
        RaycastHit single;
        ASSERT_TRUE(world.Raycast(origin, directions[i], 20.0f, {}, single)) << "ray " << i;
        ASSERT_TRUE(fan[i].has_value()) << "ray " << i;
        EXPECT_EQ(single.id, expected[i]) << "ray " << i;
        EXPECT_EQ(fan[i]->id, expected[i]) << "ray " << i;
        EXPECT_EQ(fan[i]->distance, single.distance) << "ray " << i;
        EXPECT_EQ(fan[i]->normal, single.normal) << "ray " << i;
    }
}

TEST(PhysicsWorldTest, FiltersByEnabledLayerAndTrigger)
{
    PhysicsWorld world;
    // Walls half a unit thick, one behind the other, so the wall that is hit tells which ones the
    // filter skipped.
    auto wallAt = [](float z) { return MakeBox({}, {0.0f, 0.0f, z}, {4.0f, 4.0f, 0.5f}); };
    ColliderId trigger = world.Add({.shape = wallAt(2.0f), .layer = 0, .isTrigger = true});
    ColliderId disabled = world.Add({.shape = wallAt(3.0f), .layer = 0, .enabled = false});
    ColliderId ground = world.Add({.shape = wallAt(4.0f), .layer = 3});
    ColliderId fallback = world.Add({.shape = wallAt(5.0f), .layer = 0});

    struct Case
    {
        QueryFilter filter;
        ColliderId expected;
    };
    // By default the trigger and the disabled wall are passed over and the ground is hit. With
    // layer 0 alone, the ray also passes the ground and reaches the last wall. In the last case
    // triggers are allowed, but the trigger's layer is not in the mask, so both conditions must
    // hold.
    for (const Case& c : {Case{{}, ground}, Case{{.hitTriggers = true}, trigger},
                          Case{{.mask = LayerBit(0)}, fallback},
                          Case{{.mask = LayerBit(3), .hitTriggers = true}, ground}})
    {
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, c.filter, hit));
        EXPECT_EQ(hit.id, c.expected);
    }
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {.mask = LayerBit(5)}, hit));

    world.SetEnabled(disabled, true);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {}, hit));
    EXPECT_EQ(hit.id, disabled);

    std::vector<ColliderId> found;
    // The sphere spans z 2.5 to 4.5. It meets the walls at 2.75 to 3.25 and 3.75 to 4.25, and just
    // misses the trigger ending at 2.25 and the last wall starting at 4.75.
    world.OverlapSphere({0, 0, 3.5f}, 1.0f, {}, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{disabled, ground}));
    world.OverlapSphere({0, 0, 3.5f}, 1.0f, {.mask = LayerBit(3), .hitTriggers = true}, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{ground}));
}

// Single casts keep a copy of each collider's layer and flags beside the
// tree; a change after the tree was built must reach it without a rebuild.
TEST(PhysicsWorldTest, FlagChangesAfterAQueryAreSeen)
{
    PhysicsWorld world;
    ColliderId nearWall =
        world.Add({.shape = MakeBox({}, {0, 0, 2}, {4, 4, 0.5f}), .isStatic = true});
    ColliderId farWall =
        world.Add({.shape = MakeBox({}, {0, 0, 6}, {4, 4, 0.5f}), .isStatic = true});
    // Returns the handle of the first collider hit, or a default handle on a miss, so a miss can
    // be compared like any other result.
    auto first = [&](const QueryFilter& filter)
    {
        RaycastHit hit;
        return world.Raycast({0, 0, 0}, {0, 0, 1}, INF, filter, hit) ? hit.id : ColliderId{};
    };
    // This cast has to come before the changes: it makes the world answer once with the original
    // flags, so a stale copy would show in the checks below.
    ASSERT_EQ(first({}), nearWall);

    world.SetLayer(nearWall, 4);
    EXPECT_EQ(first({.mask = ~LayerBit(4)}), farWall);
    EXPECT_EQ(first({.mask = LayerBit(4)}), nearWall);

    world.SetTrigger(nearWall, true);
    EXPECT_EQ(first({}), farWall);
    EXPECT_EQ(first({.hitTriggers = true}), nearWall);
    // Put back to solid so that the next checks depend on the enabled flag alone.
    world.SetTrigger(nearWall, false);

    world.SetEnabled(nearWall, false);
    EXPECT_EQ(first({}), farWall);
    world.SetEnabled(farWall, false);
    EXPECT_EQ(first({}), ColliderId{});
    world.SetEnabled(nearWall, true);
    EXPECT_EQ(first({}), nearWall);
}

// Moving colliders are refitted into the tree they were built in, not built
// again, and one that did not move is not touched: every query must still
// answer bit for bit as a world freshly made with the same shapes does.
TEST(PhysicsWorldTest, MovedCollidersAnswerAsAFreshWorldDoes)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<float> spread(-9.0f, 9.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // moved.scene is edited along with the world in each round, so it always describes where the
    // shapes are now and a fresh world can be built from it.
    World moved(testing::RandomScene(random, 40, 7.0f));
    TriggerChanges movedChanges;
    // Contacts are computed once before anything moves, so later updates start from an existing
    // list instead of an empty one.
    moved.world.UpdateTriggerContacts(movedChanges);
    for (int round = 0; round < 12; ++round)
    {
        // Each round moves some moving colliders a little (most keep their
        // kind, so the tree is refitted) and, every fourth round, all of them
        // far (past what a refit keeps).
        const float reach = round % 4 == 3 ? 40.0f : 1.5f;
        for (std::size_t i = 0; i < moved.scene.size(); ++i)
        {
            // Static shapes stay where they are, and a moving one sits out a round with a chance
            // of 0.3, which leaves a mix of moved and unmoved colliders.
            if (moved.scene[i].isStatic || unit(random) < 0.3f)
            {
                continue;
            }
            Shape& shape = moved.scene[i].shape;
            // spread gives -9 to 9, so dividing by 9 makes the shift run from -reach to +reach
            // along x and z: up to 1.5 in most rounds, up to 40 in every fourth.
            const glm::vec3 shift{spread(random) * reach / 9.0f, 0.0f, spread(random) * reach / 9.0f};
            // The box, sphere and capsule fields are all shifted without looking at the kind,
            // which saves a switch; the kind decides which of them the shape uses.
            shape.box.centre += shift;
            shape.sphere.centre += shift;
            shape.capsule.a += shift;
            shape.capsule.b += shift;
            moved.world.SetShape(moved.ids[i], shape);
        }
        // Shapes are added in the same order and none is ever removed, so slot indices match
        // between the two worlds. That is why only the index of a handle is compared below.
        World fresh(moved.scene);
        for (int rayIndex = 0; rayIndex < 60; ++rayIndex)
        {
            const glm::vec3 origin{spread(random), spread(random), spread(random)};
            const glm::vec3 direction = testing::RandomDirection(random);
            const float maxDistance = 1.0f + unit(random) * 30.0f;
            RaycastHit a;
            RaycastHit b;
            const bool gotA = moved.world.Raycast(origin, direction, maxDistance, {}, a);
            const bool gotB = fresh.world.Raycast(origin, direction, maxDistance, {}, b);
            ASSERT_EQ(gotA, gotB) << "round " << round << " ray " << rayIndex;
            if (gotA)
            {
                EXPECT_EQ(a.id.index, b.id.index);
                EXPECT_EQ(a.distance, b.distance);
                EXPECT_EQ(a.point, b.point);
            }
            const float radius = 1.0f + unit(random) * 4.0f;
            std::vector<ColliderId> inA;
            std::vector<ColliderId> inB;
            moved.world.OverlapSphere(origin, radius, {}, inA);
            fresh.world.OverlapSphere(origin, radius, {}, inB);
            // Equal sizes are required before the loop reads both lists by the same index.
            ASSERT_EQ(inA.size(), inB.size()) << "round " << round << " sphere " << rayIndex;
            for (std::size_t k = 0; k < inA.size(); ++k)
            {
                EXPECT_EQ(inA[k].index, inB[k].index);
            }
        }
        std::vector<glm::vec3> fanDirections;
        for (int k = 0; k < 50; ++k)
        {
            fanDirections.push_back(testing::RandomDirection(random));
        }
        std::vector<std::optional<RaycastHit>> fanA(fanDirections.size());
        std::vector<std::optional<RaycastHit>> fanB(fanDirections.size());
        moved.world.RaycastFan({0, 0, 0}, fanDirections, 20.0f, {}, fanA);
        fresh.world.RaycastFan({0, 0, 0}, fanDirections, 20.0f, {}, fanB);
        for (std::size_t k = 0; k < fanA.size(); ++k)
        {
            ASSERT_EQ(fanA[k].has_value(), fanB[k].has_value());
            if (fanA[k])
            {
                EXPECT_EQ(fanA[k]->id.index, fanB[k]->id.index);
                EXPECT_EQ(fanA[k]->distance, fanB[k]->distance);
            }
        }
        // Only the current contact lists are compared. The changes cannot be: the fresh world
        // reports every contact as entered, while the moved one reports what differs from the
        // round before.
        moved.world.UpdateTriggerContacts(movedChanges);
        TriggerChanges freshChanges;
        fresh.world.UpdateTriggerContacts(freshChanges);
        ASSERT_EQ(moved.world.TriggerContacts().size(), fresh.world.TriggerContacts().size());
        for (std::size_t k = 0; k < fresh.world.TriggerContacts().size(); ++k)
        {
            EXPECT_EQ(moved.world.TriggerContacts()[k].first.index,
                      fresh.world.TriggerContacts()[k].first.index);
            EXPECT_EQ(moved.world.TriggerContacts()[k].second.index,
                      fresh.world.TriggerContacts()[k].second.index);
        }
    }
}

TEST(PhysicsWorldTest, MovedAndRemovedCollidersAreFollowed)
{
    PhysicsWorld world;
    ColliderId mover = world.Add({.shape = MakeSphere({}, {0, 0, 10}, 1.0f)});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {}, hit));
    // The centre is at 10 and the radius is 1, so the surface is at 9; after the move to 4 it is
    // at 3.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);

    world.SetShape(mover, MakeSphere({}, {0, 0, 4}, 1.0f));
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);

    // A shape from a broken transform is kept out until it is whole again.
    world.SetShape(mover, MakeSphere({.position = {NAN, 0, 0}}, {}, 1.0f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {}, hit));

    // A valid shape is restored before the removal, so that the miss below is due to Remove and
    // not to the NaN position.
    world.SetShape(mover, MakeSphere({}, {0, 0, 4}, 1.0f));
    world.Remove(mover);
    EXPECT_FALSE(world.Contains(mover));
    EXPECT_EQ(world.Find(mover), nullptr);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, INF, {}, hit));

    // The freed slot is reused, but the old handle stays dead.
    ColliderId reused = world.Add({.shape = MakeSphere({}, {0, 0, 4}, 1.0f)});
    // Both handles now carry the same index, so an index alone does not identify a collider; a
    // stored handle must be checked as a whole.
    EXPECT_EQ(reused.index, mover.index);
    EXPECT_FALSE(world.Contains(mover));
    EXPECT_TRUE(world.Contains(reused));
}

// Trigger contacts: enter once, stay quiet while overlapping, exit when apart
// or when disabled; solid-solid and static-static pairs never count.
TEST(PhysicsWorldTest, TriggerContactsReportEnterAndExit)
{
    PhysicsWorld world;
    // Spheres of radius 1 on the x axis: two of them overlap while their centres are less than 2
    // apart.
    auto sphereAt = [](float x) { return MakeSphere({}, {x, 0, 0}, 1.0f); };
    // Two overlapping pairs exist from the start, each 0.5 apart: zone with staticSolid, both
    // static, and mover with solidNeighbour, both solid. Neither may be reported, so the first
    // update is empty.
    ColliderId zone = world.Add({.shape = sphereAt(0.0f), .isTrigger = true, .isStatic = true});
    ColliderId staticSolid = world.Add({.shape = sphereAt(0.5f), .isStatic = true});
    ColliderId mover = world.Add({.shape = sphereAt(10.0f)});
    ColliderId solidNeighbour = world.Add({.shape = sphereAt(10.5f)});
    (void)staticSolid;
    (void)solidNeighbour;

    TriggerChanges changes;
    world.UpdateTriggerContacts(changes);
    EXPECT_TRUE(changes.entered.empty());
    EXPECT_TRUE(changes.exited.empty());

    // At 1.9 the mover reaches 0.1 into the zone. It also overlaps staticSolid, 1.4 away, but that
    // pair has no trigger. The zone comes first in the pair because it was added first.
    world.SetShape(mover, sphereAt(1.9f));
    world.UpdateTriggerContacts(changes);
    EXPECT_EQ(changes.entered, (std::vector<TriggerPair>{{zone, mover}}));
    EXPECT_TRUE(changes.exited.empty());

    // Moving deeper while still overlapping is not a new contact.
    world.SetShape(mover, sphereAt(1.0f));
    world.UpdateTriggerContacts(changes);
    EXPECT_TRUE(changes.entered.empty());
    EXPECT_TRUE(changes.exited.empty());

    // Disabling ends the contact although the shape has not moved, and enabling it again in the
    // same place counts as a new entry.
    world.SetEnabled(mover, false);
    world.UpdateTriggerContacts(changes);
    EXPECT_EQ(changes.exited, (std::vector<TriggerPair>{{zone, mover}}));

    world.SetEnabled(mover, true);
    world.UpdateTriggerContacts(changes);
    EXPECT_EQ(changes.entered, (std::vector<TriggerPair>{{zone, mover}}));

    // At 2.5 the centres are more than 2 apart, so the contact ends and the current list becomes
    // empty.
    world.SetShape(mover, sphereAt(2.5f));
    world.UpdateTriggerContacts(changes);
    EXPECT_EQ(changes.exited, (std::vector<TriggerPair>{{zone, mover}}));
    EXPECT_TRUE(world.TriggerContacts().empty());
}

// Four equal spheres in one spot make six overlapping pairs, so only the trigger and static rules
// decide which count. Pairs are listed by their first collider and then their second, each in
// order of addition.
TEST(PhysicsWorldTest, TriggerContactsAreListedInOrderOfAddition)
{
    PhysicsWorld world;
    Shape here = MakeSphere({}, {}, 1.0f);
    ColliderId a = world.Add({.shape = here, .isTrigger = true});
    ColliderId b = world.Add({.shape = here, .isStatic = true});
    ColliderId c = world.Add({.shape = here, .isTrigger = true, .isStatic = true});
    ColliderId d = world.Add({.shape = here});
    TriggerChanges changes;
    world.UpdateTriggerContacts(changes);
    // b-c is static-static and b-d solid-solid: neither is a contact.
    EXPECT_EQ(changes.entered, (std::vector<TriggerPair>{{a, b}, {a, c}, {a, d}, {c, d}}));

    // Removing forgets the contacts without reporting them.
    world.Remove(a);
    world.UpdateTriggerContacts(changes);
    EXPECT_TRUE(changes.exited.empty());
    // Of the four contacts, three involved the removed collider; only c-d is left.
    EXPECT_EQ(world.TriggerContacts().size(), 1u);
}

// Trigger pairs of every shape combination, against the reference's signed
// distances (a moving trigger sphere probes every other shape kind, and
// random shapes probe each other through the world).
TEST(PhysicsWorldTest, TriggerPairsAgreeWithExactOverlaps)
{
    std::mt19937 random(5);
    std::vector<SceneShape> scene = testing::RandomScene(random, 90, 6.0f);
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    for (const SceneShape& s : scene)
    {
        // Layers are not passed on, so the expected pairs below depend on the trigger and static
        // flags and the overlap alone.
        ids.push_back(
            world.Add({.shape = s.shape, .isTrigger = s.isTrigger, .isStatic = s.isStatic}));
    }
    TriggerChanges changes;
    // This is the first update, so every existing contact is in entered and that list can be
    // checked as the full set.
    world.UpdateTriggerContacts(changes);
    std::size_t expectedCount = 0;
    for (std::size_t i = 0; i < scene.size(); ++i)
    {
        // j starts after i, so each pair is visited once and has the earlier collider first, the
        // same order in which the world lists it.
        for (std::size_t j = i + 1; j < scene.size(); ++j)
        {
            if (!(scene[i].isTrigger || scene[j].isTrigger) ||
                (scene[i].isStatic && scene[j].isStatic))
            {
                continue;
            }
            // The expected answer comes from calling Overlaps on the two shapes directly. What is
            // tested is that the world finds every such pair and no others.
            bool expected = Overlaps(scene[i].shape, scene[j].shape);
            bool listed = std::find(changes.entered.begin(), changes.entered.end(),
                                    TriggerPair{ids[i], ids[j]}) != changes.entered.end();
            EXPECT_EQ(listed, expected) << i << " " << j;
            expectedCount += expected ? 1 : 0;
        }
    }
    // The loop skips pairs without a trigger and static pairs, so it would not notice them in the
    // list. Equal counts rule those out, along with duplicates.
    EXPECT_EQ(changes.entered.size(), expectedCount);
    EXPECT_GT(expectedCount, 3u);
}

}  // namespace
}  // namespace ks

namespace ks
{
namespace
{

// Rays the world refuses, and the unlimited ray that reaches anything ahead.
TEST(PhysicsWorldTest, DegenerateAndUnlimitedRays)
{
    PhysicsWorld world;
    // The box spans z 999 to 1001, so its front face is exactly 999 from the origin.
    world.Add({.shape = MakeBox({}, {0, 0, 1000}, {2, 2, 2}), .isStatic = true});
    struct Case
    {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        bool hits;
    };
    // "long enough" ends exactly on the face and must hit, and its direction of length 3 must not
    // stretch the range. "zero length" starts on the face and still misses. The remaining rows
    // have a negative range, or a zero or non-finite value in range, direction or origin, and must
    // miss quietly.
    const Case cases[] = {
        {"unlimited", {0, 0, 0}, {0, 0, 1}, INF, true},
        {"long enough", {0, 0, 0}, {0, 0, 3}, 999.0f, true},
        {"zero length", {0, 0, 999}, {0, 0, 1}, 0.0f, false},
        {"negative length", {0, 0, 0}, {0, 0, 1}, -5.0f, false},
        {"NaN length", {0, 0, 0}, {0, 0, 1}, NAN, false},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, INF, false},
        {"NaN direction", {0, 0, 0}, {NAN, 0, 1}, INF, false},
        {"infinite direction", {0, 0, 0}, {0, 0, INF}, INF, false},
        {"NaN origin", {NAN, 0, 0}, {0, 0, 1}, INF, false},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        EXPECT_EQ(world.Raycast(c.origin, c.direction, c.maxDistance, {}, hit), c.hits) << c.name;
        std::optional<RaycastHit> fan[1];
        // A fan of one ray has to accept and refuse the same input as the single cast.
        world.RaycastFan(c.origin, std::span(&c.direction, 1), c.maxDistance, {}, fan);
        EXPECT_EQ(fan[0].has_value(), c.hits) << c.name << " (fan)";
    }
    // The vector starts with one entry so that the NaN radius is seen to clear it, not just to add
    // nothing.
    std::vector<ColliderId> found{ColliderId{}};
    world.OverlapSphere({0, 0, 1000}, NAN, {}, found);
    EXPECT_TRUE(found.empty());
    // The point is the centre of the box, 1 inside its faces, so a radius of 0 still overlaps.
    world.OverlapSphere({0, 0, 1000}, 0.0f, {}, found);
    EXPECT_EQ(found.size(), 1u) << "a point inside counts";
}

}  // namespace
}  // namespace ks
