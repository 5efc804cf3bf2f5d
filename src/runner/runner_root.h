// RunnerRoot: the flow controller of the runner stage, the bicycle chase. The
// game root binds it to its Runner state; on entry it takes over the stolen
// bicycle, collects the level's traps and runs the stage machine: the ride
// (RunState), then the getaway car (MoveInCar) or the caught ending
// (FailState). Completing the getaway fires the game root's Win; the caught
// ending fires the game root's Fail itself. While the ride lasts it fills the
// track-progress bar from the bicycle's start to the getaway car.
//
// It is also the stage's registry, live from scene load on (the thief
// stage's chase run already adds police to the pack through it):
//
//     Thief::Bicycle* bike = Runner::RunnerRoot::Instance().Bicycle();
//     for (const ks::Ref<Trap>& trap : Runner::RunnerRoot::Instance().Traps()) { ... }
//     Runner::RunnerRoot::Instance().Fire(Runner::Triggers::LevelFinish);
//
// The stage machine: Default -(Init)-> Run -(LevelFinish)-> MoveIntoCar
// -(MovedInCar)-> Complete (fires the game root's Win); Run
// -(PoliceCatchPlayer)-> Fail; ExitRequest from any state to Exit. Entering
// Run hides the experience bar and shows the progress bar (through the
// UIActivator on each one's object); leaving it hides the progress bar.
#pragma once

#include <memory>
#include <vector>

#include "game/runner_stage.h"
#include "hazards/police_follower.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/singleton_scene.h"
#include "rewards/exp_reward_collector.h"
#include "runner/state_controller_ref.h"
#include "statemachine/state_machine.h"
#include "thief/bicycle.h"
#include "ui/bar.h"

class Trap;

namespace Runner
{

enum class States : int
{
    Default = 0,
    AnyState = 1,
    Run = 2,
    MoveIntoCar = 3,
    Fail = 4,
    Complete = 5,
    Exit = 6,
};

enum class Triggers : int
{
    Init = 0,
    LevelFinish = 1,
    MovedInCar = 2,
    PoliceCatchPlayer = 3,
    ExitRequest = 4,
};

class RunnerRoot : public ks::SceneSingleton<RunnerRoot>, public RunnerStage
{
public:
    // The game root's record for the Runner state: the stolen bicycle.
    using EnterData = RunnerStage::EnterData;
    // Both bases offer an Instance(); this one is the typed singleton.
    using ks::SceneSingleton<RunnerRoot>::Instance;

    // The ridden bicycle; null before the first entry.
    Thief::Bicycle* Bicycle() const { return bicycle.Get(); }
    // Every active trap of the loaded scenes at the last entry, in the order
    // the scene search found them.
    const std::vector<ks::Ref<Trap>>& Traps() const { return traps; }
    // The police pack; null when the scene sets none.
    ::PoliceFollower* PoliceFollower() override { return policeFollower.Get(); }

    // data must be an EnterData (anything else is logged and nothing
    // starts). Stores the bicycle, collects the traps, builds the stage
    // machine and fires Init.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Fires ExitRequest on the stage machine; answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;
    // Forwards to the stage machine (queued while it is busy); ignored before
    // the first entry.
    void Fire(Triggers trigger);
    // States::Default before the first entry.
    States CurrentState() const;

    // Scene-set.
    ks::Ref<::PoliceFollower> policeFollower;
    StateControllerRef runState;
    StateControllerRef moveInCarState;
    StateControllerRef failState;
    ks::Ref<UI::Bar> progressBar;                      // its object carries a UIActivator
    ks::Ref<RewardSystem::ExpRewardCollector> expBar;  // its object carries a UIActivator

private:
    using Machine = Morvane::StateMachine::StateMachine<States, Triggers>;

    void BuildMachine();
    void ShowProgressBar();
    void HideProgressBar();
    // Fills progressBar from the bicycle's position at Run entry (0) to the
    // getaway car's position then (1), every frame until stopped.
    ks::Routine DoUpdateBar();

    ks::Ref<Thief::Bicycle> bicycle;
    std::shared_ptr<Machine> stateMachine;
    std::vector<ks::Ref<Trap>> traps;
    ks::RoutineHandle updateBarRoutine;
};

void Describe(ks::Fields<RunnerRoot>& f);

}  // namespace Runner
