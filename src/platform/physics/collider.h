// Collider: the base of the components that give a scene object a collision
// shape (BoxCollider, SphereCollider, CapsuleCollider, CharacterController).
//
// A collider is in its engine's physics world while it is enabled and its
// object active in the hierarchy; its shape follows the object's transform
// (position, rotation, scale) and it sits on its object's layer.
//
//     auto& zone = bike.AddComponent<ks::BoxCollider>();
//     zone.SetSize({2, 2, 3});
//     zone.SetTrigger(true);       // reports contacts, blocks nothing
//     zone.SetEnabled(false);      // out of the world; its contacts exit
//
// Flags:
//   trigger  the collider reports contacts with OnTriggerEnter / OnTriggerExit
//            to the components of both objects, and ray casts, overlaps and
//            character controllers pass it by unless a query asks for it;
//   static   scenery that never moves: its shape is taken when it is enabled
//            (and when its fields change), not every frame, and two static
//            colliders never make a contact.
// Moving colliders take their object's transform in every frame's collision
// step; a character controller also moves its own shape when it moves.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shapes.h"

namespace ks
{

class PhysicsScene;

class Collider : public Component
{
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    bool IsStatic() const { return isStatic; }
    void SetStatic(bool value);

    // The shape where the object's transform puts it now.
    virtual Shape WorldShape() const = 0;
    // Where the world last placed the shape (the frame's collision step, or
    // the collider's last change); what queries see.
    Aabb Bounds() const;

    // In the world, enabled and on an object active in the hierarchy.
    bool InWorld() const { return id.index != ColliderId::NONE && IsActiveAndEnabled(); }

protected:
    // A shape field changed: the world takes the new shape at once.
    void ShapeChanged();
    // The physics scene the collider is registered with (null before its
    // first enable) and its handle there.
    PhysicsScene* Scene() const { return scene; }
    ColliderId Id() const { return id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger = false;
    bool isStatic = false;

private:
    friend class PhysicsScene;
    friend void Describe(Fields<Collider>& f);

    ColliderId id;
    PhysicsScene* scene = nullptr;
};

// Scene fields: "isTrigger", "isStatic".
void Describe(Fields<Collider>& f);

}  // namespace ks
