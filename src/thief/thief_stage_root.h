// ThiefStageRoot: runs the stealth stage of a level and is the stage's
// service point. The game root binds it to its Thief state; each entry
// builds a fresh StateMachine<GameStates, GameTriggers>:
//
//     Default --Init--> Loading --Loaded--> Game --BikeStolen--> RunAway --RanAway--> Exit
//                                                \--PlayerCatch--> Arresting --Arrested--> Fail
//     (ExitRequest leads from any state to Exit)
//
// Loading switches joystick control and camera follow on and lists the
// police; Game, RunAway and Arresting are run by the controller components in
// the scene slots gameState, runAwayState and arrestingState. The children
// report by firing the stage's triggers; leaving RunAway fires the game
// root's BikeStolen and entering Fail fires its Fail.
//
//     auto& stage = Thief::ThiefStageRoot::Instance();
//     stage.Fire(Thief::GameTriggers::RanAway);         // the run-away sequence
//     Policeman* chaser = stage.Police()->front().Get();
//     stage.PutPlayerToBicycle(bicycle);                 // seated at its origin
//
// One lives in the shared scene "Main". Scene fields: playerFollower,
// controller, gameState, runAwayState, arrestingState (and the singleton's
// dontDestroyOnLoad).
#pragma once

#include <memory>
#include <vector>

#include "actors/player_controller.h"
#include "actors/player_follower.h"
#include "actors/policeman.h"
#include "actors/thief_player.h"
#include "game/thief_stage.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/singleton_scene.h"
#include "statemachine/state_machine.h"
#include "thief/bicycle.h"

namespace Thief
{

enum class GameStates : int
{
    Default = 0,
    AnyState = 1,
    Loading = 2,
    Tutorial = 3,  // declared, never configured: the hint lives in the game root
    Game = 4,
    RunAway = 5,
    Arresting = 6,
    Fail = 7,
    Exit = 8,
};

enum class GameTriggers : int
{
    Init = 0,
    Loaded = 1,
    TutorialCompleted = 2,  // declared, never permitted
    BikeStolen = 3,
    PlayerCatch = 4,
    Arrested = 5,
    ExitRequest = 6,
    RanAway = 7,
};

class ThiefStageRoot : public ks::SceneSingleton<ThiefStageRoot>, public ThiefStage
{
public:
    using GameStates = Thief::GameStates;
    using GameTriggers = Thief::GameTriggers;
    // Bicycle: the bicycle stolen in this entry, null without a theft.
    using ExitData = ThiefStage::ExitData;

    using ks::SceneSingleton<ThiefStageRoot>::Instance;

    // The thief: the cached one while it lives, otherwise the first
    // ThiefPlayer of the loaded scenes (then cached); null when there is none.
    ThiefPlayer* Player();
    // Every policeman of the loaded scenes, in scene order, listed when the
    // stage enters Loading; null before that.
    const std::vector<ks::Ref<Policeman>>* Police() const;
    // The bicycles of the loaded scenes, found on the first call and kept for
    // the component's lifetime (never refreshed); those destroyed since are
    // left out.
    std::vector<Bicycle*> Bicycles() override;
    // The same into a caller's list (emptied first), for a caller that asks
    // every frame.
    void Bicycles(std::vector<Bicycle*>& live);

    // Fires a trigger on the stage machine; ignored before the first entry.
    void Fire(GameTriggers trigger);
    // The stage machine's state; Default before the first entry.
    GameStates CurrentState() const;

    // Builds a fresh stage machine and fires Init: within this call the stage
    // reaches Game. The data is ignored.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Fires ExitRequest (queued when the machine is busy) and answers an
    // ExitData with the bicycle stolen in this entry.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // Seats the thief at the bicycle's origin with its orientation: his
    // transform becomes the bicycle's child at local position and rotation 0.
    void PutPlayerToBicycle(Bicycle& bicycle) override;
    // The controller steers the thief (true) or nobody (false).
    void TogglePlayerControl(bool isControlled) override;
    // The camera follower follows the thief (true) or stands still (false).
    void ToggleCameraFollow(bool isFollow) override;
    // Fires the game root's RestartRequest; for an interface control.
    void TempRestart();

    // The seam's view of the thief: his scene object. Fails with
    // ks::NullReferenceError when the loaded scenes have no thief.
    ks::SceneObject& PlayerObject() override;

private:
    friend void Describe(ks::Fields<ThiefStageRoot>& f);
    using Machine = Morvane::StateMachine::StateMachine<GameStates, GameTriggers>;
    using Transition = Morvane::StateMachine::ITransition<GameStates, GameTriggers>;

    void BuildMachine();
    void InitStage();
    void CaptureOutcome(const Transition& transition);
    void ReportBikeStolen();
    void ReportFail();
    // The slot's component when it runs states, else null (no controller).
    static Morvane::StateMachine::IStateController* ControllerOf(
        const ks::Ref<ks::Component>& slot);

    ks::Ref<PlayerFollower> playerFollower;
    ks::Ref<PlayerController> controller;
    std::unique_ptr<Machine> stateMachine;
    ks::Ref<ks::Component> gameState;
    ks::Ref<ks::Component> runAwayState;
    ks::Ref<ks::Component> arrestingState;
    ks::Ref<Bicycle> stolenBicycle;
    ks::Ref<Policeman> policemanWhoCatchPlayer;
    ks::Ref<ThiefPlayer> player;
    std::unique_ptr<std::vector<ks::Ref<Policeman>>> police;
    std::unique_ptr<std::vector<ks::Ref<Bicycle>>> bicycles;
};

void Describe(ks::Fields<ThiefStageRoot>& f);

}  // namespace Thief
