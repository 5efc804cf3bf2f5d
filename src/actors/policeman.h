// Policeman: a patrolling policeman of the thief stage. He walks the route
// of his TweenPath, turning toward the waypoint he heads for, and carries a
// vision cone. His anger (0..1) is written by the stage's catch routine from
// the cone's reports; he shows and answers it:
//
// - the cone's colour follows PolicemanSettings.FOVColor and its angle
//   narrows from its own angle (captured at the first write) to MinFovAngle;
// - anger positive and not falling (Alarmed): route paused, "Walk" off, any
//   cop-trigger scene stopped, he turns toward the thief;
// - anger positive and falling (Calming): he turns back toward his next
//   waypoint, still standing;
// - anger exactly 0 (Patrolling): he walks on, unless the route has ended.
//
// While a cop-trigger scene plays and he is not alarmed, he leaves his body
// to the scene. MoveTo abandons the route for good (the arrest run).
//
//     cop.SetAngry(cop.Angry() + dt / catchTime);
//     cop.MoveTo(thief - 1.5f * toThief, [] { /* he has arrived */ });
//
// The thief is the stage's ThiefPlayer, found in the loaded scenes; the
// cop-trigger catcher is his scene-set `cather`, or else the
// Thief::CopTriggerCatcher on his own object, if any.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <optional>

#include "actors/actor_animation.h"
#include "actors/field_of_view.h"
#include "actors/thief_player.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_path.h"
#include "thief/cop_trigger_catcher.h"

class Policeman : public ks::Component
{
public:
    static constexpr const char* WALK_PARAMETER = "Walk";
    static constexpr const char* RUN_PARAMETER = "Run";

    // Scene-set: his cone, the cone's renderer, his route, his body's animations.
    ks::Ref<FieldOfView> fieldOfView;
    ks::Ref<ks::MeshRenderer> meshRenderer;
    ks::Ref<ks::TweenPath> path;

    FieldOfView* GetFieldOfView() const { return fieldOfView.Get(); }

    float Angry() const { return angry; }
    // Clamps to 0..1, recolours and narrows the cone.
    void SetAngry(float value);

    ks::Animator* Animator() const { return animator.Get(); }
    void SetAnimator(ks::Animator* value) { animator = AnimatorRef(value); }

    // Abandons the route and runs to position at ArrestMoveSpeed, without
    // turning; onComplete (may be empty) runs on arrival, unless he is gone.
    void MoveTo(glm::vec3 position, std::function<void()> onComplete);

    // Read-outs for the stage and its tests.
    glm::vec3 NextWaypoint() const { return nextWaypoint; }
    bool IsMovingFinished() const { return isMovingFinished; }
    std::optional<float> DefaultFovAngle() const { return defaultFovAngle; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    friend void Describe(ks::Fields<Policeman>& f);

    void OnWaypointChanged(int index);
    void OnRouteCompleted();
    ThiefPlayer* Thief();

    ks::Ref<ks::Animator> animator;
    ks::Ref<Thief::CopTriggerCatcher> cather;
    std::optional<ks::MaterialPropertyBlock> propertyBlock;
    std::optional<float> defaultFovAngle;
    float prevFrameAngry = 0.0f;
    glm::vec3 nextWaypoint{0.0f};
    bool isMovingFinished = false;
    float angry = 0.0f;
    ks::Ref<ThiefPlayer> thief;
};

void Describe(ks::Fields<Policeman>& f);
