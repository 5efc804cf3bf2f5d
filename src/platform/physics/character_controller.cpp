/*
 * Moves an upright capsule body through the physics world and writes the result to its transform.
 * Each move builds the capsule afresh from the transform and the shape settings, sweeps it,
 * applies the corrected displacement and then syncs the collider, in that order.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_scene.h"

namespace ks
{

std::uint8_t CharacterController::Move(glm::vec3 displacement)
{
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
        !std::isfinite(displacement.z))
    {
        // lastFlags keeps the previous move's value here.
        return COLLIDED_NONE;
    }
    Transform& transform = GetTransform();
    if (!InWorld())
    {
        // Outside a world there is nothing to sweep against, so the full displacement applies.
        transform.SetPosition(transform.Position() + displacement);
        lastFlags = COLLIDED_NONE;
        return lastFlags;
    }
    PhysicsScene& physics = *Scene();
    Shape shape = WorldShape();
    // Id() keeps the sweep from colliding with this body's own capsule. Falling 0.3 with a floor
    // 0.1 below gives about -0.1 and COLLIDED_BELOW.
    CapsuleMove move = physics.World().MoveCapsule(shape.capsule, displacement, Id());
    transform.SetPosition(transform.Position() + move.displacement);
    // Queries later in the frame see the body where it now stands.
    physics.Sync(*this);
    lastFlags = move.flags;
    return lastFlags;
}

void CharacterController::SetCentre(glm::vec3 value)
{
    centre = value;
    ShapeChanged();
}

void CharacterController::SetRadius(float value)
{
    radius = value;
    ShapeChanged();
}

void CharacterController::SetHeight(float value)
{
    height = value;
    ShapeChanged();
}

Shape CharacterController::WorldShape() const
{
    // Upright whatever the object's rotation: a body turning on the spot
    // must not tip its capsule into the ground.
    const Transform& transform = GetTransform();
    glm::vec3 scale = glm::abs(transform.LossyScale());
    // The object's rotation swings the centre offset only. Scale (2, 1, -3) becomes (3, 1, 3),
    // keeping the cross-section round.
    Pose pose{.position = transform.Position() + transform.Rotation() * (scale * centre),
              .rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
              .scale = {std::max(scale.x, scale.z), scale.y, std::max(scale.x, scale.z)}};
    return MakeCapsule(pose, glm::vec3(0.0f), radius, height, CapsuleAxis::Y);
}

void Describe(Fields<CharacterController>& f)
{
    f.Inherit<Collider>();
    f.Field("center", &CharacterController::centre);
    f.Field("radius", &CharacterController::radius, {.min = 0.0});
    f.Field("height", &CharacterController::height, {.min = 0.0});
}

static const ComponentType<CharacterController> CHARACTER_CONTROLLER_COMPONENT(
    "CharacterController");

}  // namespace ks
