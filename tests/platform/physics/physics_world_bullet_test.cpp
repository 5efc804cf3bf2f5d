// A second opinion on the collision world from Bullet, a test-only reference:
// the same random scenes are built in both, and rays and sphere overlaps must
// agree on hit or miss and on the sets found.
//
// Bullet's generic convex ray test works on shapes with a collision margin and
// converges to within a tolerance, so it reports box hits about a centimetre
// early and misses or invents a few hits near edges. Rays within 2 cm of a
// box edge, and rays or spheres within 2 cm of touching a shape, are left out
// of the comparison; the counts of what is compared are kept honest below.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "platform/physics/physics_world.h"
#include "platform/physics/reference_scene.h"
#include "support/bullet_world.h"

namespace ks
{
namespace
{

using testing::dvec3;

btVector3 ToBullet(glm::vec3 v)
{
    return {v.x, v.y, v.z};
}

// One Bullet collision world holding the same shapes; object i carries user
// index i.
class BulletScene
{
public:
    explicit BulletScene(const std::vector<testing::SceneShape>& scene)
    {
        for (std::size_t i = 0; i < scene.size(); ++i)
        {
            const Shape& shape = scene[i].shape;
            btTransform transform;
            transform.setIdentity();
            std::unique_ptr<btCollisionShape> made;
            switch (shape.kind)
            {
                case ShapeKind::Box:
                {
                    const glm::mat3& r = shape.box.rotation;
                    transform.setBasis(btMatrix3x3(r[0][0], r[1][0], r[2][0], r[0][1], r[1][1],
                                                   r[2][1], r[0][2], r[1][2], r[2][2]));
                    transform.setOrigin(ToBullet(shape.box.centre));
                    made = std::make_unique<btBoxShape>(ToBullet(shape.box.halfExtents));
                    break;
                }
                case ShapeKind::Sphere:
                    transform.setOrigin(ToBullet(shape.sphere.centre));
                    made = std::make_unique<btSphereShape>(shape.sphere.radius);
                    break;
                case ShapeKind::Capsule:
                {
                    // Bullet's capsule runs along its local y; turn y onto a -> b.
                    glm::vec3 axis = shape.capsule.b - shape.capsule.a;
                    float length = glm::length(axis);
                    glm::vec3 up = length > 0.0f ? axis / length : glm::vec3(0, 1, 0);
                    btQuaternion turn = shortestArcQuat(btVector3(0, 1, 0), ToBullet(up));
                    transform.setRotation(turn);
                    transform.setOrigin(ToBullet((shape.capsule.a + shape.capsule.b) * 0.5f));
                    made = std::make_unique<btCapsuleShape>(shape.capsule.radius, length);
                    break;
                }
            }
            bullet.Add(std::move(made), transform, static_cast<int>(i));
        }
        bullet.UpdateBounds();
    }

    std::optional<std::pair<int, float>> Ray(glm::vec3 from, glm::vec3 to)
    {
        btCollisionWorld::ClosestRayResultCallback callback(ToBullet(from), ToBullet(to));
        bullet.World().rayTest(ToBullet(from), ToBullet(to), callback);
        if (!callback.hasHit())
        {
            return std::nullopt;
        }
        return std::pair{callback.m_collisionObject->getUserIndex(),
                         callback.m_closestHitFraction * glm::length(to - from)};
    }

    std::vector<int> Overlap(glm::vec3 centre, float radius)
    {
        btSphereShape sphere(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        btTransform transform;
        transform.setIdentity();
        transform.setOrigin(ToBullet(centre));
        probe.setWorldTransform(transform);
        struct Collect : btCollisionWorld::ContactResultCallback
        {
            std::vector<int> found;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                     int, const btCollisionObjectWrapper* b, int, int) override
            {
                if (point.getDistance() <= 0.0f)
                {
                    const btCollisionObject* other = a->getCollisionObject()->getUserIndex() >= 0
                                                         ? a->getCollisionObject()
                                                         : b->getCollisionObject();
                    found.push_back(other->getUserIndex());
                }
                return 0.0f;
            }
        } collect;
        probe.setUserIndex(-1);
        bullet.World().contactTest(&probe, collect);
        std::sort(collect.found.begin(), collect.found.end());
        collect.found.erase(std::unique(collect.found.begin(), collect.found.end()),
                            collect.found.end());
        return collect.found;
    }

private:
    testing::BulletWorld bullet;
};

// One scene in our world (ids[i] is shape i) and in Bullet's.
struct BothWorlds
{
    explicit BothWorlds(const std::vector<testing::SceneShape>& scene) : bullet(scene)
    {
        for (const testing::SceneShape& s : scene)
        {
            ids.push_back(world.Add({.shape = s.shape, .isStatic = s.isStatic}));
        }
    }

    PhysicsWorld world;
    std::vector<ColliderId> ids;
    BulletScene bullet;
};

// Solid shapes only, all on one layer: Bullet is asked without filters.
std::vector<testing::SceneShape> SolidScene(std::mt19937& random)
{
    std::vector<testing::SceneShape> scene = testing::RandomScene(random, 45, 7.0f);
    for (testing::SceneShape& s : scene)
    {
        s.isTrigger = false;
        s.layer = 0;
    }
    return scene;
}

TEST(PhysicsWorldBulletTest, RaysAgreeWithBulletAwayFromEdges)
{
    std::mt19937 random(4321);
    std::uniform_real_distribution<float> spread(-9.0f, 9.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int compared = 0;
    int hits = 0;
    int nearEdges = 0;
    int disagreeNearEdges = 0;
    double worstDistance = 0.0;
    int otherObject = 0;
    for (int sceneIndex = 0; sceneIndex < 4; ++sceneIndex)
    {
        std::vector<testing::SceneShape> scene = SolidScene(random);
        BothWorlds both(scene);
        for (int rayIndex = 0; rayIndex < 800; ++rayIndex)
        {
            glm::vec3 origin{spread(random), spread(random), spread(random)};
            glm::vec3 direction = testing::RandomDirection(random);
            float length = 2.0f + unit(random) * 25.0f;
            // Bullet and we differ on purpose for rays that start inside a
            // shape; those are not compared.
            bool inside = false;
            bool nearEdge = false;
            bool grazing = false;
            for (const testing::SceneShape& s : scene)
            {
                if (testing::ClearanceOfBoundingSphere(s.shape, dvec3(origin), dvec3(direction),
                                                       length) > 0.05)
                {
                    continue;
                }
                inside = inside || testing::SignedDistance(s.shape, dvec3(origin)) <= 0.02;
                double approach = 0.0;
                testing::ReferenceRay(s.shape, dvec3(origin), dvec3(direction), length, &approach);
                grazing = grazing || std::abs(approach) < 0.02;
                if (s.shape.kind == ShapeKind::Box)
                {
                    nearEdge =
                        nearEdge || testing::DistanceToBoxEdges(s.shape.box, dvec3(origin),
                                                                dvec3(direction), length) < 0.02;
                }
            }
            RaycastHit hit;
            bool ours = both.world.Raycast(origin, direction, length, {}, hit);
            auto theirs = both.bullet.Ray(origin, origin + direction * length);
            if (inside || grazing)
            {
                continue;
            }
            if (nearEdge)
            {
                ++nearEdges;
                disagreeNearEdges += ours != theirs.has_value() ? 1 : 0;
                continue;
            }
            // A hit within 2 cm of the ray's end may round either way.
            if (ours && length - hit.distance < 0.02f)
            {
                continue;
            }
            ++compared;
            ASSERT_EQ(ours, theirs.has_value()) << "scene " << sceneIndex << " ray " << rayIndex;
            if (!ours)
            {
                continue;
            }
            ++hits;
            // Bullet's surface lies up to a few centimetres before the true
            // one at slanting incidence; now and then it reports another box
            // than the one really hit first, far from any edge (seen: under
            // one in a hundred hits, 0.8 units off that box). Those are
            // counted, not failed: the brute-force test holds the truth.
            std::size_t theirIndex = static_cast<std::size_t>(theirs->first);
            double gap = double(hit.distance) - theirs->second;
            if (both.world.Find(hit.id) != nullptr && theirIndex < both.ids.size() &&
                both.ids[theirIndex] == hit.id && std::abs(gap) < 0.05)
            {
                worstDistance = std::max(worstDistance, std::abs(gap));
            }
            else
            {
                ++otherObject;
            }
        }
    }
    EXPECT_LT(otherObject, hits / 100 + 1);
    EXPECT_GT(compared, 2000);
    EXPECT_GT(hits, compared / 10);
    RecordProperty("compared", compared);
    RecordProperty("nearEdges", nearEdges);
    RecordProperty("disagreeNearEdges", disagreeNearEdges);
    RecordProperty("otherObject", otherObject);
    std::printf(
        "bullet rays: %d compared, %d hits, worst distance gap %.4f, %d on another "
        "object; %d near edges, %d of them disagree on hit or miss\n",
        compared, hits, worstDistance, otherObject, nearEdges, disagreeNearEdges);
}

TEST(PhysicsWorldBulletTest, SphereOverlapsAgreeWithBullet)
{
    std::mt19937 random(8765);
    std::uniform_real_distribution<float> spread(-9.0f, 9.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int compared = 0;
    int nonEmpty = 0;
    std::vector<ColliderId> ours;
    for (int sceneIndex = 0; sceneIndex < 4; ++sceneIndex)
    {
        std::vector<testing::SceneShape> scene = SolidScene(random);
        BothWorlds both(scene);
        for (int query = 0; query < 300; ++query)
        {
            glm::vec3 centre{spread(random), spread(random), spread(random)};
            float radius = 0.1f + unit(random) * 3.0f;
            bool borderline = false;
            for (const testing::SceneShape& s : scene)
            {
                double gap = testing::SignedDistance(s.shape, dvec3(centre)) - radius;
                borderline = borderline || std::abs(gap) < 0.02;
            }
            if (borderline)
            {
                continue;
            }
            both.world.OverlapSphere(centre, radius, {}, ours);
            std::vector<int> oursIndices;
            for (ColliderId id : ours)
            {
                oursIndices.push_back(static_cast<int>(
                    std::find(both.ids.begin(), both.ids.end(), id) - both.ids.begin()));
            }
            std::sort(oursIndices.begin(), oursIndices.end());
            ++compared;
            ASSERT_EQ(oursIndices, both.bullet.Overlap(centre, radius))
                << "scene " << sceneIndex << " query " << query;
            nonEmpty += ours.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(compared, 600);
    EXPECT_GT(nonEmpty, compared / 5);
}

}  // namespace
}  // namespace ks
