// FreeMove: the controller that rides the bicycle. It carries the bicycle
// forward along the track (+z) at the ride speed, slides it sideways toward
// the point the player's finger designates and leans it into the sideways
// motion. The ride state binds the one FreeMove to two of its states:
//
//     machine.Configure(RunStates::FreeMove, freeMove);       // full speed at once
//     machine.Configure(RunStates::Accelerate, freeMove)      // climb from 0 after a jump
//         .OnGetStateData([this](const auto&) {
//             auto data = std::make_shared<Runner::FreeMove::EnterData>();
//             data->AccelerationTime = landing.AccelerationTime;
//             data->AccelerationCurve = landing.AccelerationCurve;
//             data->Accelerated = [this] { machine->Fire(RunTriggers::Accelerated); };
//             return data;
//         });
//
// Steering is relative: on touch-down the offset between the bicycle and the
// ground point under the finger is kept, and while the finger is held the
// lateral target is the ground point under the finger plus that offset,
// inside MIN_POSITION_X..MAX_POSITION_X. At a bound the offset is trimmed,
// so dragging further out builds up nothing and dragging back acts at once.
//
// The bicycle is RunnerRoot's; RunnerSettings are read at every use. The
// component disables itself on creation, so it reads the pointer only
// between OnEntered and OnExited. Neither isInput nor the offset is reset by
// an exit or an entry: a release missed while disabled (the trapped jump)
// leaves the bicycle following the last pointer position after re-entry.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/curve.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"

namespace Runner
{

class FreeMove : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    // Built by the ride state for Accelerate: climb from 0 to MoveSpeed.
    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        float AccelerationTime = 0.0f;         // seconds of the climb
        ks::AnimationCurve AccelerationCurve;  // easing over normalised time 0..1
        std::function<void()> Accelerated;     // may be empty; called once at full speed
    };

    // Enables the component, centres the camera follower on x = 0, starts the
    // lean and move routines (each runs its first step here, at the speed
    // left from before), then sets the speed: MoveSpeed without data, or 0
    // climbing to MoveSpeed over the data's time. The climb is not stopped by
    // OnExited; it calls Accelerated when it completes, unless the component
    // was destroyed first or a later entry with data started a new climb,
    // which replaces it (its Accelerated is then never called).
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Disables the component and stops both routines. Answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // The track x a pointer screen position designates: the ground (layer
    // "Ground") under the screen point at the pointer's x and the bicycle's
    // screen y, held inside the bounds. The bicycle's own x (unbounded) when
    // the ray misses the ground or there is no main camera.
    static float InputToBicyclePositionX(glm::vec2 pointer, const ks::Transform& bicycle);

    // Current forward speed in world units per second; kept between runs.
    float Speed() const { return speed; }
    // Bicycle x minus the ground x under the finger.
    float InputOffsetX() const { return inputOffsetX; }
    // The primary pointer is held, as last seen while enabled.
    bool IsInput() const { return isInput; }

protected:
    void Awake() override;
    void Update() override;

private:
    ks::Routine DoControl(ks::Ref<ks::Transform> bicycle);
    ks::Routine DoMove(ks::Ref<ks::Transform> bicycle);
    ks::Task<> Accelerate(ks::Tween climb, std::function<void()> accelerated, int climbNumber);
    void StopRoutines();
    // The ridden bicycle's transform, or null (logged) when there is none.
    static ks::Transform* BicycleTransform();
    static bool BicycleLeans();

    ks::RoutineHandle controlRoutine;
    ks::RoutineHandle moveRoutine;
    ks::Tween climbTween;
    int climbCount = 0;  // numbers the climbs, so a replaced one reports nothing
    float speed = 0.0f;
    float inputOffsetX = 0.0f;
    bool isInput = false;
};

}  // namespace Runner
