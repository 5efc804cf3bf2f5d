// PhysicsScene: the collision world of one engine. Made the first time an
// engine's colliders or queries need it, run in the engine's collision step
// (frame step 2) and gone with the engine, like the tween manager.
//
// Each collision step it
//   1. forgets the debug lines of the last frame,
//   2. takes the shapes of the moving colliders from their transforms (and
//      every collider's layer and flags),
//   3. finds the trigger contacts and calls, for every contact that ended and
//      then every contact that began, OnTriggerExit / OnTriggerEnter on the
//      components of both objects (the first-added collider's object first),
//      each with the other collider.
// Delivery rules, which hold while handlers change what is being walked:
//   - an enter goes to components that are enabled and active; an exit to
//     every component of the object that is not being destroyed, so no
//     component waits for an exit that cannot come;
//   - a collider disabled, deactivated or destroyed by a handler before its
//     enter is delivered gets no enter (and so no exit) for that contact;
//   - disabling or deactivating a collider ends its contacts in the next
//     collision step; destroying one ends them when it is destroyed (the end
//     of the frame), since after that there is no collider to name.
#pragma once

#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/ref.h"
#include "platform/physics/physics_world.h"

namespace ks
{

class Collider;
class Component;
class Engine;

struct DebugLine
{
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color color = Colors::WHITE;
};

class PhysicsScene
{
public:
    PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    PhysicsWorld& World() { return world; }
    const PhysicsWorld& World() const { return world; }

    // The collision step; the engine's frame hook calls it.
    void Step();

    // Lines drawn this frame, for the renderer; kept only while debug lines
    // are on (Physics::SetDebugLines, development runs).
    void AddDebugLine(const DebugLine& line);
    std::span<const DebugLine> DebugLines() const { return debugLines; }

private:
    friend class Collider;
    friend class CharacterController;

    void Register(Collider& collider);
    void SetInWorld(Collider& collider, bool inWorld);
    void Unregister(Collider& collider);
    void Sync(Collider& collider);
    void DeliverPair(const TriggerPair& pair, bool enter);
    void Deliver(Collider& self, Collider& other, bool enter);
    Collider* Owner(ColliderId id) const;

    PhysicsWorld world;
    std::vector<Collider*> colliders;  // registered, in the order of registration
    TriggerChanges changes;
    std::vector<std::vector<Ref<Component>>> receivers;  // one list per nesting depth
    std::size_t depth = 0;
    std::vector<DebugLine> debugLines;
};

// The physics scene of an engine, made on first use.
PhysicsScene& PhysicsOf(Engine& engine);
// The physics scene of an engine if it has one already.
PhysicsScene* PhysicsIfAny(const Engine& engine);

}  // namespace ks
