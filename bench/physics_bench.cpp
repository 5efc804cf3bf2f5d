// Collision speed: our ray casts beside Bullet's generic ray test on the same
// street of 67 static boxes, a vision cone's fan of 901 rays, sphere
// overlaps, and a trigger step with 200 moving colliders.
//
// Both worlds are built from one list of boxes, and both cast the same rays,
// so BM_BulletRayTest / BM_Raycast is the ratio that docs/performance.md
// records. Run: cmake --preset bench && cmake --build --preset bench &&
// build/bench/bench/physics_bench
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <vector>

#include "allocation_count.h"
#include "platform/physics.h"
#include "support/bullet_world.h"

namespace
{

// Each benchmark below reports the allocations its timed loop made (the
// steady state must make none).
using ks::bench::AllocationCount;

// Holds full edge lengths, not half extents, and a yaw in degrees about +y. Houses and cars leave
// the yaw out and stay square to the street.
struct StreetBox
{
    glm::vec3 centre;
    glm::vec3 size;
    float yaw = 0.0f;
};

// Two rows of houses along a street running down +z, parked cars, bins and
// a few turned crates between them: 67 boxes.
std::vector<StreetBox> Street()
{
    std::vector<StreetBox> boxes;
    for (int i = 0; i < 12; ++i)
    {
        // Rows stand at z = -60, -50 and so on up to 50. A house is 9 deep, so 1 unit stays open
        // between neighbours, and the inner walls at x = -10 and 10 leave a street 20 wide.
        float z = -60.0f + 10.0f * static_cast<float>(i);
        boxes.push_back({{-14.0f, 4.0f, z}, {8.0f, 8.0f, 9.0f}});
        boxes.push_back({{14.0f, 4.0f, z}, {8.0f, 8.0f, 9.0f}});
    }
    // The fixed seed makes each call return the same boxes. Both worlds call Street() for
    // themselves, so their ray results compare only while this holds.
    std::mt19937 random(67);
    std::uniform_real_distribution<float> lateral(-7.0f, 7.0f);
    std::uniform_real_distribution<float> along(-60.0f, 60.0f);
    std::uniform_real_distribution<float> turn(0.0f, 90.0f);
    for (int i = 0; i < 20; ++i)
    {
        // Only the sign of the lateral draw counts: -2.3 puts the car at x = -6.5. Braced lists
        // evaluate left to right, which fixes the order of the draws. The height 0.8 is half of
        // 1.6, so cars rest on y = 0.
        boxes.push_back(
            {{lateral(random) < 0 ? -6.5f : 6.5f, 0.8f, along(random)}, {1.9f, 1.6f, 4.3f}});
    }
    for (int i = 0; i < 23; ++i)
    {
        boxes.push_back({{lateral(random), 0.6f, along(random)}, {1.2f, 1.2f, 1.2f}, turn(random)});
    }
    return boxes;
}

// Turns about the same axis by the same angle as the btQuaternion in BulletStreet. A change to one
// must go into the other, or the two streets differ.
ks::Pose PoseOf(const StreetBox& box)
{
    return {.position = box.centre,
            .rotation = glm::angleAxis(glm::radians(box.yaw), glm::vec3(0, 1, 0))};
}

// Cones of policemen standing along the street: 901 rays over 90 degrees,
// 12 units long, each cone turned its own way.
struct Cone
{
    glm::vec3 origin;
    std::vector<glm::vec3> directions;
};

std::vector<Cone> Cones()
{
    std::vector<Cone> cones;
    std::mt19937 random(901);
    std::uniform_real_distribution<float> lateral(-5.0f, 5.0f);
    std::uniform_real_distribution<float> along(-50.0f, 50.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
    for (int c = 0; c < 8; ++c)
    {
        // Rays run level at y = 1, below the top of even the lowest boxes, the crates at 1.2, so
        // every kind of box can be hit.
        Cone cone{{lateral(random), 1.0f, along(random)}, {}};
        float facing = yaw(random);
        // The bound is inclusive: 0 to 900 in steps of 0.1 degrees gives 901 rays. A facing of 100
        // covers 55 to 145 degrees.
        for (int i = 0; i <= 900; ++i)
        {
            float a = glm::radians(facing - 45.0f + 0.1f * static_cast<float>(i));
            // Angle 0 points down +z and 90 down +x. The vector has unit length, which the Bullet
            // loop needs when it multiplies by the radius to find a ray's end.
            cone.directions.push_back({std::sin(a), 0.0f, std::cos(a)});
        }
        cones.push_back(std::move(cone));
    }
    return cones;
}

// Shared by both ray casts, so they search the same length, and also used as the sphere's radius
// in the overlap benchmark.
constexpr float VIEW_RADIUS = 12.0f;

class BulletStreet
{
public:
    BulletStreet()
    {
        for (const StreetBox& box : Street())
        {
            btTransform transform;
            transform.setIdentity();
            transform.setOrigin({box.centre.x, box.centre.y, box.centre.z});
            transform.setRotation(btQuaternion(btVector3(0, 1, 0), glm::radians(box.yaw)));
            // btBoxShape takes half extents, so a house of 8 x 8 x 9 goes in as 4, 4, 4.5.
            bullet.Add(std::make_unique<btBoxShape>(
                           btVector3(box.size.x * 0.5f, box.size.y * 0.5f, box.size.z * 0.5f)),
                       transform, -1);
        }
        // Once is enough, after the last box and before the first ray, because nothing in this
        // street moves afterwards.
        bullet.UpdateBounds();
    }
    btCollisionWorld& World() { return bullet.World(); }

private:
    ks::testing::BulletWorld bullet;
};

// Built on the first call and then shared by the ray, fan and overlap benchmarks. They get a
// mutable reference, so a collider added or moved by one would change what the others measure.
ks::PhysicsWorld& OurStreet()
{
    static ks::PhysicsWorld world = []
    {
        ks::PhysicsWorld made;
        for (const StreetBox& box : Street())
        {
            made.Add({.shape = ks::MakeBox(PoseOf(box), {}, box.size), .isStatic = true});
        }
        return made;
    }();
    return world;
}

// Kept after the first call because the timed loops ask for the cones on every iteration and must
// not pay for making them.
const std::vector<Cone>& TheCones()
{
    static const std::vector<Cone> cones = Cones();
    return cones;
}

// Comes to 8 x 901 = 7208 rays per iteration. The benchmarks multiply this by the iterations, so
// items per second reads as rays per second.
std::size_t RayCount()
{
    std::size_t count = 0;
    for (const Cone& cone : TheCones())
    {
        count += cone.directions.size();
    }
    return count;
}

void BM_BulletRayTest(benchmark::State& state)
{
    BulletStreet street;
    int hits = 0;
    for (auto _ : state)
    {
        for (const Cone& cone : TheCones())
        {
            btVector3 from(cone.origin.x, cone.origin.y, cone.origin.z);
            for (glm::vec3 d : cone.directions)
            {
                // Bullet wants an end point instead of a direction and a length, so this small sum
                // is part of its measured time.
                glm::vec3 end = cone.origin + d * VIEW_RADIUS;
                btVector3 to(end.x, end.y, end.z);
                // Needs to be new for each ray: it keeps the closest hit fraction found so far,
                // and a reused one would cut later rays short.
                btCollisionWorld::ClosestRayResultCallback callback(from, to);
                street.World().rayTest(from, to, callback);
                hits += callback.hasHit() ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(RayCount()));
}
BENCHMARK(BM_BulletRayTest);

void BM_Raycast(benchmark::State& state)
{
    ks::PhysicsWorld& world = OurStreet();
    int hits = 0;
    ks::RaycastHit warm;
    // One cast ahead of the counter keeps any work done only on a first query out of the loop's
    // allocations.
    world.Raycast({0, 1, 0}, {0, 0, 1}, VIEW_RADIUS, {}, warm);
    AllocationCount count(state);
    for (auto _ : state)
    {
        for (const Cone& cone : TheCones())
        {
            for (glm::vec3 d : cone.directions)
            {
                ks::RaycastHit hit;
                hits += world.Raycast(cone.origin, d, VIEW_RADIUS, {}, hit) ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(RayCount()));
}
BENCHMARK(BM_Raycast);

void BM_RaycastFan(benchmark::State& state)
{
    ks::PhysicsWorld& world = OurStreet();
    // One slot per ray, reused for every cone. The 901 has to follow the number of directions that
    // Cones() makes.
    std::vector<std::optional<ks::RaycastHit>> results(901);
    world.RaycastFan(TheCones()[0].origin, TheCones()[0].directions, VIEW_RADIUS, {}, results);
    AllocationCount count(state);
    for (auto _ : state)
    {
        for (const Cone& cone : TheCones())
        {
            world.RaycastFan(cone.origin, cone.directions, VIEW_RADIUS, {}, results);
            benchmark::DoNotOptimize(results.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(RayCount()));
}
BENCHMARK(BM_RaycastFan);

void BM_RayBoxTest(benchmark::State& state)
{
    // PoseOf reads only the centre and yaw; the size that shapes the box is the last argument.
    ks::Shape box = ks::MakeBox(PoseOf({{0, 1, 8}, {2, 2, 2}, 30.0f}), {}, {2, 2, 2});
    const Cone& cone = TheCones().front();
    int hits = 0;
    for (auto _ : state)
    {
        for (glm::vec3 d : cone.directions)
        {
            ks::ShapeHit hit;
            // Tests one box directly, without a world around it. Only the directions come from the
            // cone; the rays start at (0, 1, 0), 8 units from the box's centre.
            hits += ks::IntersectRay(ks::Ray{{0, 1, 0}, d, VIEW_RADIUS}, box.box, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cone.directions.size()));
}
BENCHMARK(BM_RayBoxTest);

void BM_OverlapSphere(benchmark::State& state)
{
    ks::PhysicsWorld& world = OurStreet();
    std::vector<ks::ColliderId> found;
    found.reserve(64);
    world.OverlapSphere(TheCones()[0].origin, VIEW_RADIUS, {}, found);
    AllocationCount count(state);
    for (auto _ : state)
    {
        for (const Cone& cone : TheCones())
        {
            world.OverlapSphere(cone.origin, VIEW_RADIUS, {}, found);
            benchmark::DoNotOptimize(found.data());
        }
    }
    // Items are queries here, one per cone and so 8 per iteration, not rays.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(TheCones().size()));
}
BENCHMARK(BM_OverlapSphere);

// 200 moving colliders (a third of them triggers) wander the street; each
// iteration moves every one and runs a trigger step.
void BM_TriggerStep200(benchmark::State& state)
{
    // Has a world of its own, since the movers would otherwise stay behind in the street the other
    // benchmarks share.
    ks::PhysicsWorld world;
    for (const StreetBox& box : Street())
    {
        world.Add({.shape = ks::MakeBox(PoseOf(box), {}, box.size), .isStatic = true});
    }
    std::mt19937 random(200);
    std::uniform_real_distribution<float> lateral(-9.0f, 9.0f);
    std::uniform_real_distribution<float> along(-60.0f, 60.0f);
    std::vector<ks::ColliderId> movers;
    std::vector<glm::vec3> positions;
    for (int i = 0; i < 200; ++i)
    {
        positions.push_back({lateral(random), 1.0f, along(random)});
        ks::Pose pose{.position = positions.back()};
        ks::Shape shape = i % 2 == 0 ? ks::MakeSphere(pose, {}, 0.6f)
                                     : ks::MakeCapsule(pose, {}, 0.4f, 1.8f, ks::CapsuleAxis::Y);
        // Shape goes by i % 2 and trigger by i % 3, so the 67 triggers are mixed: 34 spheres and
        // 33 capsules.
        movers.push_back(world.Add({.shape = shape, .isTrigger = i % 3 == 0}));
    }
    ks::TriggerChanges changes;
    changes.entered.reserve(512);
    changes.exited.reserve(512);
    // The first step runs before the counter starts, so contacts present from the beginning are
    // not charged to the loop.
    world.UpdateTriggerContacts(changes);
    float t = 0.0f;
    std::size_t contacts = 0;
    AllocationCount count(state);
    for (auto _ : state)
    {
        // Time advances by a fixed 1/60 per iteration, not by the clock, so the movement per step
        // is the same on a fast or slow machine.
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < movers.size(); ++i)
        {
            // Each mover circles its starting point at radius 2, about 0.033 units per step.
            // Adding i spreads them around their circles, and working from the stored position
            // keeps them from drifting away.
            float phase = t + static_cast<float>(i);
            ks::Pose pose{.position =
                              positions[i] + glm::vec3(std::sin(phase), 0, std::cos(phase)) * 2.0f};
            // The parity test must match the one used at creation, or a mover would change its
            // kind of shape.
            ks::Shape shape = i % 2 == 0
                                  ? ks::MakeSphere(pose, {}, 0.6f)
                                  : ks::MakeCapsule(pose, {}, 0.4f, 1.8f, ks::CapsuleAxis::Y);
            world.SetShape(movers[i], shape);
        }
        world.UpdateTriggerContacts(changes);
        contacts += world.TriggerContacts().size();
    }
    benchmark::DoNotOptimize(contacts);
    // The sum covers all steps; kAvgIterations divides it by the iterations, which gives the mean
    // contacts per step.
    state.counters["contacts"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggerStep200);

}  // namespace

BENCHMARK_MAIN();
