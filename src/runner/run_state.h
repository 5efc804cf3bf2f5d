// RunState: the controller of the runner stage's Run state, the ride itself.
// On entry it switches to the ride camera, turns the camera follower level,
// schedules every trap's activation by the bicycle's progress, attaches an
// obstacle catcher to the bicycle and watches the distance to the getaway
// car; inside it runs the ride machine:
//
//     Default -(Init)-> FreeMove -(Trapped)-> Trapped -(Landed)-> Accelerate
//     Accelerate -(Accelerated)-> FreeMove;  Accelerate -(Trapped)-> Trapped
//     ExitRequest from any state to Exit
//
// FreeMove and Accelerate are both run by the steering controller
// (freeMoveState); Trapped by the trapped sequence (obstacleHitState), which
// reports the landing through its entry's LandCallback. The ride machine is
// rebuilt on every entry.
//
// Traps are activated in ascending ActivatePositionZ (ties in the order of
// RunnerRoot::Traps()), each as soon as the bicycle's z reaches it, tested
// once per frame from the frame after entry; ending the ride drops the
// activations still pending. A trap touched by the catcher is told
// PlayerTrapped() and handed to the trapped sequence; a trap touched while
// the rider is already in the air is told too, but the jump is not restarted.
// A coin touched is collected and credited through GameRoot::AddCoin.
//
// The getaway car is started (MoveInCarSettings.CarMovingSpeed) once the
// bicycle is within StartCarDistance of it, and the stage's LevelFinish is
// fired once within MoveInCarDistance: both in one frame when the bicycle
// comes within both at once.
#pragma once

#include <functional>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "runner/obstacle_catcher.h"
#include "runner/state_controller_ref.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_machine.h"
#include "thief/bicycle.h"

class Trap;

namespace Runner
{

class Coin;

enum class RunStates : int
{
    Default = 0,
    AnyState = 1,
    FreeMove = 2,
    Accelerate = 3,
    Trapped = 4,
    Exit = 5,
};

enum class RunTriggers : int
{
    Init = 0,
    Trapped = 1,
    Landed = 2,
    Accelerated = 3,
    ExitRequest = 4,
};

class RunState : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    // Coin sparkles made ahead when a ride starts: pickups in a line each
    // show one, and they overlap.
    static constexpr int SPARKLES_AT_ONCE = 3;

    // data is ignored. Starts the ride.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Stops the end-car watch, leaves the ride machine's state, lets go of
    // the catcher's events and drops the pending trap activations. The
    // catcher stays on the bicycle and the ride camera stays on. Answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // RunStates::Default before the first entry.
    RunStates CurrentState() const;
    // The trap hit last; null before the first hit.
    Trap* CurrentTrap() const { return currentTrap.Get(); }
    // The catcher made for the current (or last) ride.
    ObstacleCatcher* Catcher() const { return catcher.Get(); }

    // Scene-set.
    ks::Ref<ks::SceneObject> runnerCamera;
    ks::Ref<ks::SceneObject> underAttackCamera;
    ks::Template obstacleCatcherTemplate;  // carries the trigger collider
    StateControllerRef freeMoveState;
    StateControllerRef obstacleHitState;

private:
    using Machine = Morvane::StateMachine::StateMachine<RunStates, RunTriggers>;

    // Lets go of the catcher and drops the pending trap activations, so that
    // nothing calls into a ride state that is gone.
    void OnDestroy() override;
    void StopEndCarWatch();
    void Release();

    void LevelCameraFollower();
    void ActivateTraps();
    ks::Task<> EnqueueTrapActivation(ks::Ref<Trap> trap, ks::CancellationToken token);
    void AttachCatcher();
    void BuildMachine();
    // A callback for a controller that fires trigger on this ride's machine.
    std::function<void()> FireLater(RunTriggers trigger) const;
    void OnTrapped(Trap& trap);
    void OnCoinPickup(Coin& coin);
    ks::Routine DoWaitForEndCar();
    // The bicycle's whirr for as long as the ride lasts.
    ks::Routine DoWhirr();
    void StopWhirr();
    void SetUnderAttackCamera(bool active);

    ks::Ref<Thief::Bicycle> bicycle;
    ks::Ref<ObstacleCatcher> catcher;
    ObstacleCatcher::SubscriptionId trappedSubscription = 0;
    ObstacleCatcher::SubscriptionId coinSubscription = 0;
    ks::Ref<Trap> currentTrap;
    std::unique_ptr<ks::CancellationSource> exitToken;
    std::shared_ptr<Machine> stateMachine;
    ks::RoutineHandle waitForEndCarRoutine;
    ks::RoutineHandle whirrRoutine;
    // The coin line being picked up: how many so far, the last one's time.
    int coinLine = 0;
    double lastCoinTime = 0.0;
};

void Describe(ks::Fields<RunState>& f);

}  // namespace Runner
