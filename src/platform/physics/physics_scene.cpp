#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/per_engine.h"
#include "platform/physics/collider.h"

namespace ks
{
PhysicsScene* PhysicsIfAny(const Engine& engine)
{
    return PerEngine<PhysicsScene>::Find(engine);
}

// The engine destroys its hooks after its scenes, so every collider has left
// the physics scene by the time it goes.
PhysicsScene& PhysicsOf(Engine& engine)
{
    return PerEngine<PhysicsScene>::Get(
        engine, FramePhase::Collision, [](Engine&) { return std::make_unique<PhysicsScene>(); },
        [](PhysicsScene& scene, float) { scene.Step(); });
}

PhysicsScene::PhysicsScene()
{
    // Room for a step's trigger changes, made with the scene.
    changes.entered.reserve(32);
    changes.exited.reserve(32);
}

void PhysicsScene::Register(Collider& collider)
{
    collider.scene = this;
    collider.id = world.Add({.shape = collider.WorldShape(),
                             .layer = collider.GetObject().Layer(),
                             .isTrigger = collider.isTrigger,
                             .enabled = true,
                             .isStatic = collider.isStatic,
                             .owner = &collider});
    colliders.push_back(&collider);
}

void PhysicsScene::SetInWorld(Collider& collider, bool inWorld)
{
    if (inWorld)
    {
        Sync(collider);
    }
    world.SetEnabled(collider.id, inWorld);
}

void PhysicsScene::Unregister(Collider& collider)
{
    // The contacts it still has end now, while both colliders can be named:
    // the collider goes at the end of this frame.
    std::vector<TriggerPair> ending;
    for (const TriggerPair& pair : world.TriggerContacts())
    {
        if (pair.first == collider.id || pair.second == collider.id)
        {
            ending.push_back(pair);
        }
    }
    for (const TriggerPair& pair : ending)
    {
        DeliverPair(pair, false);
    }
    world.Remove(collider.id);
    std::erase(colliders, &collider);
    collider.id = {};
    collider.scene = nullptr;
}

void PhysicsScene::Sync(Collider& collider)
{
    const ColliderDesc* desc = world.Find(collider.id);
    if (desc == nullptr)
    {
        return;
    }
    int layer = collider.GetObject().Layer();
    if (desc->layer != layer)
    {
        world.SetLayer(collider.id, layer);
    }
    if (desc->isTrigger != collider.isTrigger)
    {
        world.SetTrigger(collider.id, collider.isTrigger);
    }
    if (desc->isStatic != collider.isStatic)
    {
        world.SetStatic(collider.id, collider.isStatic);
    }
    world.SetShape(collider.id, collider.WorldShape());
}

void PhysicsScene::Step()
{
    debugLines.clear();
    for (Collider* collider : colliders)
    {
        if (!collider->isStatic && collider->InWorld())
        {
            Sync(*collider);
        }
    }
    world.UpdateTriggerContacts(changes);
    // Handlers cannot start another step, but they may disable or destroy
    // colliders; the lists below are this step's and are not changed by that.
    for (const TriggerPair& pair : changes.exited)
    {
        DeliverPair(pair, false);
    }
    for (const TriggerPair& pair : changes.entered)
    {
        DeliverPair(pair, true);
    }
}

Collider* PhysicsScene::Owner(ColliderId id) const
{
    const ColliderDesc* desc = world.Find(id);
    return desc != nullptr ? desc->owner : nullptr;
}

void PhysicsScene::DeliverPair(const TriggerPair& pair, bool enter)
{
    Collider* first = Owner(pair.first);
    Collider* second = Owner(pair.second);
    if (first == nullptr || second == nullptr)
    {
        return;
    }
    Ref<Collider> firstRef(first);
    Ref<Collider> secondRef(second);
    if (enter)
    {
        auto inEffect = [](const Collider& c) { return c.InWorld() && !c.IsBeingDestroyed(); };
        if (!inEffect(*first) || !inEffect(*second))
        {
            world.DropContact(pair);
            return;
        }
    }
    Deliver(*first, *second, enter);
    // A handler may have destroyed either collider outright (a component
    // destroyed while its object was being built); refs tell.
    if (firstRef && secondRef)
    {
        Deliver(*second, *first, enter);
    }
}

void PhysicsScene::Deliver(Collider& self, Collider& other, bool enter)
{
    // The receivers are taken before the first call, so components a handler
    // adds hear nothing of this contact, and ones it destroys are skipped.
    if (receivers.size() <= depth)
    {
        receivers.resize(depth + 1);
    }
    std::vector<Ref<Component>>& list = receivers[depth];
    list.clear();
    SceneObject& object = self.GetObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        list.push_back(Ref<Component>(&object.GetComponentAt(i)));
    }
    ++depth;
    Ref<Collider> otherRef(&other);
    for (std::size_t i = 0; i < receivers[depth - 1].size(); ++i)
    {
        Component* component = receivers[depth - 1][i].Get();
        if (component == nullptr || component->IsBeingDestroyed() || !otherRef)
        {
            continue;
        }
        if (enter)
        {
            if (component->IsActiveAndEnabled())
            {
                component->OnTriggerEnter(other);
            }
        }
        else
        {
            component->OnTriggerExit(other);
        }
    }
    --depth;
}

void PhysicsScene::AddDebugLine(const DebugLine& line)
{
    debugLines.push_back(line);
}

}  // namespace ks
