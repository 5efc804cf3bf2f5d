/*
 * Runs a theft and the police hunt side by side. Trigger events from the hub set currentBike and
 * fire the nested machine, while catch events flip flags that a per-frame routine turns into
 * anger. Both jobs share exitData: whichever ends the stage stores its outcome there and then
 * fires the stage root, because leaving the Game state calls OnExited, which hands that record
 * over. OnEntered has to come before any event is handled, since it creates the machine the
 * handlers fire.
 */
#include "thief/thief_game.h"

#include "game/game_haptics.h"
#include "game/game_root.h"
#include "game/game_settings.h"
#include "game/player_data.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/time.h"
#include "thief/near_high_level_bicycle.h"
#include "thief/stealing.h"
#include "thief/thief_stage_root.h"

namespace Thief
{

using Morvane::StateMachine::EnterDataBase;
using Morvane::StateMachine::ExitDataBase;
using Morvane::StateMachine::IStateController;

namespace
{

// The slots are plain component references, so the interface is found by a run-time cast; a
// component of another kind gives null.
IStateController* ControllerOf(const ks::Ref<ks::Component>& slot)
{
    return dynamic_cast<IStateController*>(slot.Get());
}

// Drops the handler the game holds on list and, when listening, adds a new
// one that calls on. The handler reaches the game through a weak reference:
// the hub outlives the scene, and a raise after the game is gone does
// nothing.
template <class Args>
void Listen(EventList<Args>& list, typename EventList<Args>::HandlerId& handler, bool listen,
            ThiefGame& game, void (ThiefGame::*on)(ks::Trackable*, const Args&))
{
    // Removing before adding keeps one handler per id: a second call with listen true replaces the
    // first handler instead of having each event handled twice.
    list.Remove(handler);
    handler = 0;
    if (listen)
    {
        handler = list.Add(
            [self = ks::Ref<ThiefGame>(game), on](ks::Trackable* sender, const Args& e)
            {
                if (self)
                {
                    (*self.*on)(sender, e);
                }
            });
    }
}

}  // namespace

void ThiefGame::OnEntered(std::shared_ptr<EnterDataBase>)
{
    // An entry without an exit before it must not leave a second catch
    // routine angering the police at double pace.
    if (waitForCatchRoutine)
    {
        StopRoutine(waitForCatchRoutine);
        waitForCatchRoutine = {};
    }
    // An outcome left from an earlier run would otherwise be answered again when this run ends
    // without one.
    exitData = nullptr;
    stateMachine = std::make_unique<Machine>(States::Default);
    BuildMachine();
    stateMachine->Fire(Triggers::Inited);
    // The order counts: TurnOnPolice clears the seen flags, so reports are heard only afterwards,
    // and the catch routine reads both lists in its first step.
    TurnOnPolice();
    ListenForCatches(true);
    waitForCatchRoutine = StartRoutine(DoWaitForCatch());
}

std::shared_ptr<ExitDataBase> ThiefGame::OnExited()
{
    TurnOffPolice();
    if (waitForCatchRoutine)
    {
        StopRoutine(waitForCatchRoutine);
        waitForCatchRoutine = {};
    }
    ListenForCatches(false);
    if (stateMachine)
    {
        // Exit is permitted from any state, so a theft in progress is left through
        // Stealing::OnExited, which stops its countdown. The machine itself is kept, and
        // CurrentState can read it until the next entry.
        stateMachine->Fire(Triggers::Exit);
    }
    return exitData;
}

ThiefGame::States ThiefGame::CurrentState() const
{
    return stateMachine ? stateMachine->currentState() : States::Default;
}

void ThiefGame::OnDestroy()
{
    // The component can go without OnExited having run, so all four handlers are dropped here as
    // well.
    ListenForEntries(false);
    ListenForExits(false);
    ListenForCatches(false);
}

void ThiefGame::BuildMachine()
{
    Machine& machine = *stateMachine;
    machine.Configure(States::Default).Permit(Triggers::Inited, States::Searching);
    machine.Configure(States::AnyState).SetAsAnyState().Permit(Triggers::Exit, States::Exited);
    // BikeInRange has two ways out. A level 3 bicycle against a level 2 character passes the guard
    // and leads to the notice; at level 2 or below the guard fails and Stealing follows.
    machine.Configure(States::Searching)
        .OnEnter(
            [this]
            {
                currentBike = nullptr;
                ListenForEntries(true);
            })
        .OnExit([this] { ListenForEntries(false); })
        .PermitIf(Triggers::BikeInRange, States::NearHighLevelBicycle,
                  [this] { return IsAboveCharacterLevel(); })
        .Permit(Triggers::BikeInRange, States::Stealing);
    // Entries are not heard in this state, so walking into a second, overlapping zone cannot swap
    // currentBike under a running countdown.
    machine.Configure(States::Stealing, ControllerOf(stealingState))
        .OnEnter([this] { ListenForExits(true); })
        .OnGetStateData(
            [this](const Transition&) -> std::shared_ptr<EnterDataBase>
            {
                auto data = std::make_shared<Stealing::EnterData>();
                data->Target = currentBike;
                ks::Ref<ThiefGame> self(this);
                data->OnComplete = [self]
                {
                    if (self)
                    {
                        self->OnStealingTimerElapsed();
                    }
                };
                return data;
            })
        .OnExit([this] { ListenForExits(false); })
        .Permit(Triggers::BikeOutOfRange, States::Searching)
        .Permit(Triggers::BikeStolen, States::Completed);
    machine.Configure(States::NearHighLevelBicycle, ControllerOf(nearHighLevelBicycleState))
        .OnEnter([this] { ListenForExits(true); })
        .OnGetStateData(
            [this](const Transition&) -> std::shared_ptr<EnterDataBase>
            {
                auto data = std::make_shared<NearHighLevelBicycle::EnterData>();
                data->Target = currentBike;
                return data;
            })
        .OnExit([this] { ListenForExits(false); })
        .Permit(Triggers::BikeOutOfRange, States::Searching);
    machine.Configure(States::Completed).OnEnter([this] { ReportTheft(); });
    machine.Configure(States::Exited);
}

bool ThiefGame::IsAboveCharacterLevel() const
{
    return currentBike && PlayerData::Instance().CurrentCharacterLevel() < currentBike->Level();
}

void ThiefGame::ListenForEntries(bool listen)
{
    Listen(Events::Instance().TriggerEntered, enteredHandler, listen, *this,
           &ThiefGame::OnTransformEnteredInTrigger);
}

void ThiefGame::ListenForExits(bool listen)
{
    Listen(Events::Instance().TriggerExited, exitedHandler, listen, *this,
           &ThiefGame::OnTransformExitOutOfTrigger);
}

void ThiefGame::ListenForCatches(bool listen)
{
    Events& events = Events::Instance();
    Listen(events.StartCatch, startCatchHandler, listen, *this,
           &ThiefGame::OnPolicemanStartCatching);
    Listen(events.LeaveCatchZone, leaveCatchHandler, listen, *this,
           &ThiefGame::OnPolicemanStopCatching);
}

// Other objects may raise the same events, so the sender is matched by address against the thief's
// own transform. Without a thief, nobody matches.
bool ThiefGame::IsThief(ks::Trackable* sender) const
{
    auto* transform = dynamic_cast<ks::Transform*>(sender);
    ThiefPlayer* thief = ThiefStageRoot::Instance().Player();
    return transform != nullptr && thief != nullptr && transform == &thief->GetTransform();
}

void ThiefGame::OnTransformEnteredInTrigger(ks::Trackable* sender, const TriggerEventArgs& e)
{
    ks::Collider* other = e.Trigger().Get();
    if (other == nullptr || !IsThief(sender))
    {
        return;
    }
    if (auto* bicycle = other->GetObject().GetComponent<Bicycle>())
    {
        // Stored before the trigger is fired, because the level guard and the entry data of both
        // follow-up states read currentBike during that call.
        currentBike = ks::Ref<Bicycle>(bicycle);
        stateMachine->Fire(Triggers::BikeInRange);
    }
}

void ThiefGame::OnTransformExitOutOfTrigger(ks::Trackable* sender, const TriggerEventArgs& e)
{
    ks::Collider* other = e.Trigger().Get();
    if (other == nullptr || !currentBike || !IsThief(sender))
    {
        return;
    }
    // Zones may overlap: leaving another bicycle's zone has to leave the present theft running, so
    // only the current bicycle's own transform counts.
    if (&other->GetTransform() == &currentBike->GetTransform())
    {
        stateMachine->Fire(Triggers::BikeOutOfRange);
    }
}

void ThiefGame::OnPolicemanStartCatching(ks::Trackable*, const CatchEventArgs& e)
{
    SetSeen(e.Catcher(), true);
}

void ThiefGame::OnPolicemanStopCatching(ks::Trackable*, const CatchEventArgs& e)
{
    SetSeen(e.Catcher(), false);
}

// Updates the flag of a known cone or appends a new entry. The append can move the vector's
// storage, which is why DoWaitForCatch holds no reference into it across calls.
void ThiefGame::SetSeen(FieldOfView* cone, bool seen)
{
    const ks::Ref<FieldOfView> key(cone);
    for (auto& [fov, flag] : policeFov)
    {
        if (fov == key)
        {
            flag = seen;
            return;
        }
    }
    policeFov.emplace_back(key, seen);
}

void ThiefGame::OnStealingTimerElapsed()
{
    stateMachine->Fire(Triggers::BikeStolen);
}

void ThiefGame::ReportTheft()
{
    if (!currentBike)
    {
        // The countdown only completes for a live bicycle; one destroyed in
        // that very frame leaves nothing to steal.
        ks::Debug::LogError("ThiefGame: the bicycle being stolen is gone");
        return;
    }
    Bicycle& bike = *currentBike;
    GameHaptics::TheftComplete();
    if (auto reward = std::dynamic_pointer_cast<RewardSystem::ExpReward>(bike.Reward()))
    {
        GameRoot::Instance().AddExp(reward, bike.GetTransform().Position());
    }
    else
    {
        // Stealable bicycles are authored with experience; anything else is
        // a fault of the scene, and the theft still goes ahead.
        ks::Debug::LogError(ks::ShownPlace(bike) +
                            ": field \"reward\": no experience reward to credit");
    }
    if (bike.Circle)
    {
        bike.Circle->Hide(false);
    }
    // The outcome must be stored before the Fire below: the stage root leaves Game on that trigger
    // and collects exitData through OnExited.
    auto stolen = std::make_shared<StolenExitData>();
    stolen->StolenBicycle = currentBike;
    exitData = stolen;
    ThiefStageRoot::Instance().Fire(GameTriggers::BikeStolen);
}

// Rebuilds both lists with every flag unset. The flags sit apart from the policemen because
// SetSeen may add cones that have none. A null Police list leaves both empty.
void ThiefGame::TurnOnPolice()
{
    policeFov.clear();
    police.clear();
    if (const auto* listed = ThiefStageRoot::Instance().Police())
    {
        for (const ks::Ref<::Policeman>& policeman : *listed)
        {
            if (!policeman)
            {
                continue;
            }
            const ks::Ref<FieldOfView> cone(policeman->GetFieldOfView());
            policeFov.emplace_back(cone, false);
            police.emplace_back(cone, policeman);
        }
    }
    for (const auto& [cone, seen] : policeFov)
    {
        if (cone)
        {
            cone->GetObject().SetActive(true);
        }
    }
}

void ThiefGame::TurnOffPolice()
{
    for (const auto& [cone, seen] : policeFov)
    {
        if (cone)
        {
            cone->GetObject().SetActive(false);
        }
    }
}

ks::Routine ThiefGame::DoWaitForCatch()
{
    while (true)
    {
        const float t = GameSettings::Instance().PolicemanSettings.CatchTime;
        const float d = ks::Time::DeltaTime();
        // By index: a handler run by anything below may add a flag.
        for (std::size_t i = 0; i < policeFov.size(); ++i)
        {
            // Copies, not references: an append to policeFov during this pass may reallocate the
            // vector.
            const ks::Ref<FieldOfView> cone = policeFov[i].first;
            const bool seen = policeFov[i].second;
            ::Policeman* p = nullptr;
            for (const auto& [fov, policeman] : police)
            {
                if (fov == cone)
                {
                    p = policeman.Get();
                    break;
                }
            }
            if (p == nullptr)
            {
                // A cone of no listed policeman (or one gone with his
                // scene): there is nobody to anger.
                continue;
            }
            if (seen)
            {
                // With CatchTime 2 and a frame of 0.1 s, a seen policeman gains 0.05, so about 20
                // such frames take him from 0 to 1; unseen, he loses 0.2 a frame.
                p->SetAngry(p->Angry() + d / t);
                if (p->Angry() >= 1.0f)
                {
                    // Stored before the Fire, as in ReportTheft. The break then ends the pass, so
                    // a second policeman reaching 1 in the same frame cannot overwrite who made
                    // the catch.
                    auto arrested = std::make_shared<ArrestedExitData>();
                    arrested->Policeman = ks::Ref<::Policeman>(p);
                    exitData = arrested;
                    ThiefStageRoot::Instance().Fire(GameTriggers::PlayerCatch);
                    break;
                }
            }
            else
            {
                p->SetAngry(p->Angry() - t * d);
            }
        }
        co_await ks::NextFrame();
    }
}

void Describe(ks::Fields<ThiefGame>& f)
{
    // Both slots accept any component; BuildMachine looks for the controller interface later,
    // through ControllerOf.
    f.Field("stealingState", &ThiefGame::stealingState);
    f.Field("nearHighLevelBicycleState", &ThiefGame::nearHighLevelBicycleState);
}

namespace
{
const ks::ComponentType<ThiefGame> THIEF_GAME_COMPONENT("ThiefGame");
}

}  // namespace Thief
