// ThiefGame: the search-and-steal controller, run by the stage root as the
// controller of its Game state. While it runs it does two jobs at once:
//
// - Search and steal, in its own StateMachine<States, Triggers>:
//
//       Default --Inited--> Searching --BikeInRange--> Stealing --BikeStolen--> Completed
//                                     \-BikeInRange--> NearHighLevelBicycle
//       (BikeOutOfRange leads back to Searching; Exit from any state to Exited)
//
//   The thief's trigger volume (ThiefTriggerNotifier, through Events) tells
//   it when he steps into a bicycle's zone; a bicycle above the character's
//   level only shows the notice. A full countdown reports the theft: the
//   experience flies to its counter and the stage root hears BikeStolen.
// - Catching: it switches the policemen's cones on, keeps one seen-flag per
//   cone from their reports, and once a frame raises a seen policeman's anger
//   by dt / CatchTime and lowers an unseen one's by CatchTime * dt. The first
//   policeman (in the stage root's Police order) whose anger reaches 1 has
//   caught the thief: the stage root hears PlayerCatch.
//
// OnExited answers a StolenExitData or an ArrestedExitData (null when the
// stage was left for another reason). A report from a cone that belongs to
// no policeman of Police is kept as a flag but never angers anyone.
//
// Scene fields: stealingState (the Stealing controller) and
// nearHighLevelBicycleState (the NearHighLevelBicycle controller).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "actors/field_of_view.h"
#include "actors/policeman.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_machine.h"
#include "thief/bicycle.h"
#include "thief/events.h"

namespace Thief
{

class ThiefGame : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    enum class States : int
    {
        Default = 0,
        AnyState = 1,
        Searching = 2,
        Stealing = 3,
        NearHighLevelBicycle = 4,
        Completed = 5,
        Exited = 6,
    };
    enum class Triggers : int
    {
        Inited = 0,
        BikeInRange = 1,
        BikeOutOfRange = 2,
        BikeStolen = 3,
        Exit = 4,
    };

    // The theft's outcome.
    struct StolenExitData : Morvane::StateMachine::ExitDataBase
    {
        ks::Ref<Bicycle> StolenBicycle;
    };
    // The arrest's outcome: who caught the thief.
    struct ArrestedExitData : Morvane::StateMachine::ExitDataBase
    {
        ks::Ref<::Policeman> Policeman;
    };

    // Builds the nested machine (Searching), switches the cones on, listens
    // to them and starts the catch routine, whose first step runs here.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Switches the cones off, stops the catch routine and the listening,
    // leaves the nested machine and answers the outcome.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // Read-outs: the nested state (Default before the first entry) and the
    // bicycle whose zone the thief entered last.
    States CurrentState() const;
    Bicycle* CurrentBike() const { return currentBike.Get(); }

protected:
    void OnDestroy() override;

private:
    friend void Describe(ks::Fields<ThiefGame>& f);
    using Machine = Morvane::StateMachine::StateMachine<States, Triggers>;
    using Transition = Morvane::StateMachine::ITransition<States, Triggers>;

    void BuildMachine();
    bool IsAboveCharacterLevel() const;
    void ListenForEntries(bool listen);
    void ListenForExits(bool listen);
    void ListenForCatches(bool listen);

    void OnTransformEnteredInTrigger(ks::Trackable* sender, const TriggerEventArgs& e);
    void OnTransformExitOutOfTrigger(ks::Trackable* sender, const TriggerEventArgs& e);
    void OnPolicemanStartCatching(ks::Trackable* sender, const CatchEventArgs& e);
    void OnPolicemanStopCatching(ks::Trackable* sender, const CatchEventArgs& e);
    void OnStealingTimerElapsed();
    void ReportTheft();
    bool IsThief(ks::Trackable* sender) const;

    void TurnOnPolice();
    void TurnOffPolice();
    ks::Routine DoWaitForCatch();
    void SetSeen(FieldOfView* cone, bool seen);

    ks::Ref<ks::Component> stealingState;
    ks::Ref<ks::Component> nearHighLevelBicycleState;
    std::unique_ptr<Machine> stateMachine;
    ks::Ref<Bicycle> currentBike;
    // Kept in the order of the stage root's Police; a few entries each.
    std::vector<std::pair<ks::Ref<FieldOfView>, bool>> policeFov;
    std::vector<std::pair<ks::Ref<FieldOfView>, ks::Ref<::Policeman>>> police;
    ks::RoutineHandle waitForCatchRoutine;
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> exitData;

    // The hub outlives this component: every handler added is removed by
    // id, at the latest when the component goes.
    EventList<TriggerEventArgs>::HandlerId enteredHandler = 0;
    EventList<TriggerEventArgs>::HandlerId exitedHandler = 0;
    EventList<CatchEventArgs>::HandlerId startCatchHandler = 0;
    EventList<CatchEventArgs>::HandlerId leaveCatchHandler = 0;
};

void Describe(ks::Fields<ThiefGame>& f);

}  // namespace Thief
