// ThiefPlayer: the thief's body in the thief stage. Given a world direction
// it turns toward it and walks along its own facing at full speed (the
// direction only steers), and plays "Run" while moving. As the stage's
// hideable object it turns the vision cones' reports into the hub's
// StartCatch and LeaveCatchZone events, with itself as the sender.
//
//     thief.Move({0, 0, 1});   // one frame: turn toward +z, step forward
//     thief.Move({});          // stands still, "Run" off
#pragma once

#include <glm/vec3.hpp>

#include "actors/actor_animation.h"
#include "actors/field_of_view.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/physics/character_controller.h"

class ThiefPlayer : public ks::Component, public IHideable
{
public:
    static constexpr const char* RUN_PARAMETER = "Run";

    float moveSpeed = 0.0f;     // world units per second
    float angularSpeed = 0.0f;  // degrees per second
    ks::Ref<ks::CharacterController> characterController;
    ks::Ref<ks::Animator> animator;

    // One frame of movement toward a world direction; its length is not used.
    void Move(glm::vec3 direction);
    float GetSpeed() const { return moveSpeed; }
    ks::Animator* Animator() const { return animator.Get(); }

    void OnFOVEnter(FieldOfView& catcher) override;
    void OnFOVLeave(FieldOfView& catcher) override;

private:
    // Footsteps while walking, one each stride.
    void Step(float distance);

    float strideLeft = 0.0f;
    bool leftFoot = false;
};

void Describe(ks::Fields<ThiefPlayer>& f);
