// BulletWorld: a Bullet collision world that owns the shapes and objects put
// into it, for the collision tests and benchmarks that hold our world up
// against Bullet (only they link Bullet). Objects carry a user index.
//
//     ks::testing::BulletWorld bullet;
//     bullet.Add(std::make_unique<btSphereShape>(0.5f), transform, 0);
//     bullet.UpdateBounds();
//     bullet.World().rayTest(from, to, callback);
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace ks::testing
{

class BulletWorld
{
public:
    BulletWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {}
    ~BulletWorld()
    {
        for (auto& object : objects)
        {
            world.removeCollisionObject(object.get());
        }
    }
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void Add(std::unique_ptr<btCollisionShape> shape, const btTransform& transform, int userIndex)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(transform);
        object->setUserIndex(userIndex);
        world.addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }

    // Once every object is in, before the first query.
    void UpdateBounds() { world.updateAabbs(); }

    btCollisionWorld& World() { return world; }

private:
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

}  // namespace ks::testing
