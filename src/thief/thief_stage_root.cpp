/*
 * Takes a stage from loading to its outcome with a state machine built anew on each entry. One
 * Init trigger passes through Loading, where InitStage gathers the policemen, into Game, and
 * ThiefGame then pushes the machine on through Fire. What Game answers on exit is stored by
 * CaptureOutcome in members, from which the entry data for RunAway or Arresting is made, and the
 * result goes up to GameRoot.
 */
#include "thief/thief_stage_root.h"

#include "game/game_root.h"
#include "platform/engine.h"
#include "platform/engine/component_registry.h"
#include "thief/arresting.h"
#include "thief/run_away.h"
#include "thief/thief_game.h"

namespace Thief
{

using Morvane::StateMachine::Action;
using Morvane::StateMachine::EnterDataBase;
using Morvane::StateMachine::ExitDataBase;
using Morvane::StateMachine::IStateController;

// The search is repeated whenever the kept reference is empty or its thief is on the way out, so a
// thief made later is picked up; the answer may still be null.
ThiefPlayer* ThiefStageRoot::Player()
{
    // A thief being destroyed counts as gone already, as the finding does.
    if (!player || player->IsBeingDestroyed())
    {
        player = ks::Ref<ThiefPlayer>(ks::FindFirstOfType<ThiefPlayer>());
    }
    return player.Get();
}

// Null until InitStage has run. Each InitStage replaces the whole vector, so the pointer must not
// be kept across a new entry.
const std::vector<ks::Ref<Policeman>>* ThiefStageRoot::Police() const
{
    return police.get();
}

std::vector<Bicycle*> ThiefStageRoot::Bicycles()
{
    std::vector<Bicycle*> live;
    Bicycles(live);
    return live;
}

// Searches the scene only while no list is held, so a bicycle made after that search is not in it.
// Bicycles that have gone are skipped on each call.
void ThiefStageRoot::Bicycles(std::vector<Bicycle*>& live)
{
    live.clear();
    if (!bicycles)
    {
        bicycles = std::make_unique<std::vector<ks::Ref<Bicycle>>>();
        for (Bicycle* bicycle : ks::FindAllOfType<Bicycle>())
        {
            bicycles->emplace_back(bicycle);
        }
    }
    for (const ks::Ref<Bicycle>& bicycle : *bicycles)
    {
        if (bicycle)
        {
            live.push_back(bicycle.Get());
        }
    }
}

void ThiefStageRoot::Fire(GameTriggers trigger)
{
    if (stateMachine)
    {
        stateMachine->Fire(trigger);
    }
}

GameStates ThiefStageRoot::CurrentState() const
{
    return stateMachine ? stateMachine->currentState() : GameStates::Default;
}

void ThiefStageRoot::OnEntered(std::shared_ptr<EnterDataBase>)
{
    // A machine that is still inside a transition when it is replaced stays
    // alive until that transition's Fire returns.
    stateMachine = std::make_unique<Machine>(GameStates::Default);
    BuildMachine();
    stateMachine->Fire(GameTriggers::Init);
}

std::shared_ptr<ExitDataBase> ThiefStageRoot::OnExited()
{
    // Fired before the data is made, so that a Game state still running is left and its outcome
    // captured first; stolenBicycle is null when nothing was stolen.
    Fire(GameTriggers::ExitRequest);
    auto exit = std::make_shared<ExitData>();
    exit->Bicycle = stolenBicycle;
    return exit;
}

void ThiefStageRoot::BuildMachine()
{
    Machine& machine = *stateMachine;
    // CaptureOutcome writes at most one of the two, so an earlier stage's bicycle or policeman
    // would remain if they were not cleared here.
    stolenBicycle = nullptr;
    policemanWhoCatchPlayer = nullptr;
    machine.Configure(GameStates::Default).Permit(GameTriggers::Init, GameStates::Loading);
    machine.Configure(GameStates::AnyState)
        .SetAsAnyState()
        .Permit(GameTriggers::ExitRequest, GameStates::Exit);
    machine.Configure(GameStates::Loading)
        .OnEnter(Action::Bind<&ThiefStageRoot::InitStage>(this))
        .Permit(GameTriggers::Loaded, GameStates::Game);
    machine.Configure(GameStates::Game, ControllerOf(gameState))
        .OnExitData([this](const Transition& transition) { CaptureOutcome(transition); })
        .Permit(GameTriggers::PlayerCatch, GameStates::Arresting)
        .Permit(GameTriggers::BikeStolen, GameStates::RunAway);
    // Success is reported when RunAway is left rather than when Exit is entered, so a stage quit
    // from Game reaches Exit without reporting a theft.
    machine.Configure(GameStates::RunAway, ControllerOf(runAwayState))
        .OnGetStateData(
            [this](const Transition&) -> std::shared_ptr<EnterDataBase>
            {
                auto data = std::make_shared<RunAway::EnterData>();
                data->TargetBicycle = stolenBicycle;
                return data;
            })
        .OnExit(Action::Bind<&ThiefStageRoot::ReportBikeStolen>(this))
        .Permit(GameTriggers::RanAway, GameStates::Exit);
    machine.Configure(GameStates::Arresting, ControllerOf(arrestingState))
        .OnGetStateData(
            [this](const Transition&) -> std::shared_ptr<EnterDataBase>
            {
                auto data = std::make_shared<Arresting::EnterData>();
                data->Policeman = policemanWhoCatchPlayer;
                return data;
            })
        .Permit(GameTriggers::Arrested, GameStates::Fail);
    machine.Configure(GameStates::Fail).OnEnter(Action::Bind<&ThiefStageRoot::ReportFail>(this));
    machine.Configure(GameStates::Exit);
}

// The policemen are collected before Loaded is fired because ThiefGame reads Police() on entering
// Game. Their order here also decides who makes the catch when two are ready in the same frame.
void ThiefStageRoot::InitStage()
{
    if (controller)
    {
        controller->Init();
    }
    ToggleCameraFollow(true);
    TogglePlayerControl(true);
    auto found = std::make_unique<std::vector<ks::Ref<Policeman>>>();
    for (Policeman* policeman : ks::FindAllOfType<Policeman>())
    {
        found->emplace_back(policeman);
    }
    police = std::move(found);
    // Still inside the transition into Loading: this waits in the queue and
    // runs as soon as that transition completes.
    stateMachine->Fire(GameTriggers::Loaded);
}

// Null exit data, as when Game is left without a result, fails both casts and leaves both members
// null.
void ThiefStageRoot::CaptureOutcome(const Transition& transition)
{
    if (auto stolen = std::dynamic_pointer_cast<ThiefGame::StolenExitData>(transition.ExitData()))
    {
        stolenBicycle = stolen->StolenBicycle;
    }
    else if (auto arrested =
                 std::dynamic_pointer_cast<ThiefGame::ArrestedExitData>(transition.ExitData()))
    {
        policemanWhoCatchPlayer = arrested->Policeman;
    }
}

void ThiefStageRoot::ReportBikeStolen()
{
    GameRoot::Instance().Fire(GameRoot::Triggers::BikeStolen);
}

void ThiefStageRoot::ReportFail()
{
    GameRoot::Instance().Fire(GameRoot::Triggers::Fail);
}

IStateController* ThiefStageRoot::ControllerOf(const ks::Ref<ks::Component>& slot)
{
    return dynamic_cast<IStateController*>(slot.Get());
}

// Parented first and zeroed after, so the zeros are relative to the bicycle and the thief lands on
// its origin, turned as it is. Throws when there is no thief.
void ThiefStageRoot::PutPlayerToBicycle(Bicycle& bicycle)
{
    ks::Transform& thief = PlayerObject().GetTransform();
    thief.SetParent(&bicycle.GetTransform(), true);
    thief.SetLocalPosition(glm::vec3(0.0f));
    thief.SetLocalEulerAngles(glm::vec3(0.0f));
}

void ThiefStageRoot::TogglePlayerControl(bool isControlled)
{
    if (controller)
    {
        controller->SetCurrent(isControlled ? Player() : nullptr);
    }
}

void ThiefStageRoot::ToggleCameraFollow(bool isFollow)
{
    if (playerFollower)
    {
        ThiefPlayer* thief = isFollow ? Player() : nullptr;
        playerFollower->CurrentPlayer =
            thief != nullptr ? ks::Ref<ks::Transform>(&thief->GetTransform()) : nullptr;
    }
}

void ThiefStageRoot::TempRestart()
{
    GameRoot::Instance().Fire(GameRoot::Triggers::RestartRequest);
}

// For callers that cannot go on without a thief; Player() is the one that answers null.
ks::SceneObject& ThiefStageRoot::PlayerObject()
{
    ThiefPlayer* thief = Player();
    if (thief == nullptr)
    {
        throw ks::NullReferenceError("the thief stage has no ThiefPlayer in the loaded scenes");
    }
    return thief->GetObject();
}

void Describe(ks::Fields<ThiefStageRoot>& f)
{
    f.Inherit<ks::SceneSingleton<ThiefStageRoot>>();
    f.Field("playerFollower", &ThiefStageRoot::playerFollower);
    f.Field("controller", &ThiefStageRoot::controller);
    f.Field("gameState", &ThiefStageRoot::gameState);
    f.Field("runAwayState", &ThiefStageRoot::runAwayState);
    f.Field("arrestingState", &ThiefStageRoot::arrestingState);
    // Offered by name as an operation beside the fields; it only passes a restart request to
    // GameRoot.
    f.Operation("TempRestart", &ThiefStageRoot::TempRestart);
}

namespace
{
const ks::ComponentType<ThiefStageRoot> THIEF_STAGE_ROOT_COMPONENT("ThiefStageRoot");
}

}  // namespace Thief
