// The fluent configuration of one state of a machine.
//
// StateMachine::Configure returns it; every operation but
// stateRepresentation() returns the configuration itself, so a state is
// configured in one chain:
//
//     machine.Configure(States::Thief, &thiefStageRoot)
//         .Permit(Triggers::BikeStolen, States::Runner)
//         .PermitIf(Triggers::Fail, States::Fail, [this] { return !won; })
//         .OnEnter(Action::Bind<&GameRoot::HideTutorial>(this))
//         .OnExitData([this](const auto& transition) { TakeBicycle(transition); });
//
// Permit and PermitIf append targets (see transition_state.h for the order);
// OnEnter and OnExit append actions, rejecting duplicates (see action.h);
// OnGetStateData and OnExitData replace the state's builder or exit-data
// action. The four hooks reject an empty argument with ArgumentNullError
// (parameter "action") "action parameter must not be null".
#pragma once

#include <utility>

#include "statemachine/action.h"
#include "statemachine/failures.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"
#include "statemachine/state_representation.h"
#include "statemachine/transition_state.h"

namespace Morvane::StateMachine
{

template <class TState, class TTrigger>
class StateMachine;

template <class TState, class TTrigger>
class IStateConfiguration
{
public:
    virtual ~IStateConfiguration() = default;

    virtual IStateRepresentation<TState, TTrigger>& stateRepresentation() = 0;
    // An unguarded target for trigger.
    virtual IStateConfiguration& Permit(TTrigger trigger, TState destination) = 0;
    // A target that applies while guard returns true; an empty guard makes it
    // the same as Permit.
    virtual IStateConfiguration& PermitIf(TTrigger trigger, TState destination, Guard guard) = 0;
    // Declares this state the machine's any-state: its targets apply from
    // every state, behind the current state's own. Once per machine.
    virtual IStateConfiguration& SetAsAnyState() = 0;
    virtual IStateConfiguration& OnEnter(Action action) = 0;
    virtual IStateConfiguration& OnGetStateData(StateDataDelegate<TState, TTrigger> action) = 0;
    virtual IStateConfiguration& OnExit(Action action) = 0;
    virtual IStateConfiguration& OnExitData(ExitDataAction<TState, TTrigger> action) = 0;

protected:
    IStateConfiguration() = default;
    IStateConfiguration(const IStateConfiguration&) = default;
    IStateConfiguration& operator=(const IStateConfiguration&) = default;
};

template <class TState, class TTrigger>
class StateConfiguration final : public IStateConfiguration<TState, TTrigger>
{
public:
    using Configuration = IStateConfiguration<TState, TTrigger>;

    // The configuration of state in owner; controller may be null and is not
    // owned. owner must outlive the configuration (it owns it).
    StateConfiguration(StateMachine<TState, TTrigger>& owner, TState state,
                       IStateController* controller)
        : machine(owner), representation(state, controller)
    {
    }

    IStateRepresentation<TState, TTrigger>& stateRepresentation() override
    {
        return representation;
    }
    Configuration& Permit(TTrigger trigger, TState destination) override;
    Configuration& PermitIf(TTrigger trigger, TState destination, Guard guard) override;
    Configuration& SetAsAnyState() override;
    Configuration& OnEnter(Action action) override;
    Configuration& OnGetStateData(StateDataDelegate<TState, TTrigger> action) override;
    Configuration& OnExit(Action action) override;
    Configuration& OnExitData(ExitDataAction<TState, TTrigger> action) override;

private:
    static void RequireAction(bool present);

    StateMachine<TState, TTrigger>& machine;
    StateRepresentation<TState, TTrigger> representation;
};

template <class TState, class TTrigger>
auto StateConfiguration<TState, TTrigger>::Permit(TTrigger trigger, TState destination)
    -> Configuration&
{
    representation.AddTransition(trigger, destination, nullptr);
    return *this;
}

template <class TState, class TTrigger>
auto StateConfiguration<TState, TTrigger>::PermitIf(TTrigger trigger, TState destination,
                                                    Guard guard) -> Configuration&
{
    representation.AddTransition(trigger, destination, std::move(guard));
    return *this;
}

template <class TState, class TTrigger>
auto StateConfiguration<TState, TTrigger>::SetAsAnyState() -> Configuration&
{
    machine.SetAnyState(representation);
    return *this;
}

template <class TState, class TTrigger>
auto StateConfiguration<TState, TTrigger>::OnEnter(Action action) -> Configuration&
{
    RequireAction(static_cast<bool>(action));
    representation.AddEntryAction(std::move(action));
    return *this;
}

template <class TState, class TTrigger>
auto StateConfiguration<TState, TTrigger>::OnGetStateData(
    StateDataDelegate<TState, TTrigger> action) -> Configuration&
{
    RequireAction(static_cast<bool>(action));
    representation.SetEntryStateData(std::move(action));
    return *this;
}

template <class TState, class TTrigger>
auto StateConfiguration<TState, TTrigger>::OnExit(Action action) -> Configuration&
{
    RequireAction(static_cast<bool>(action));
    representation.AddExitAction(std::move(action));
    return *this;
}

template <class TState, class TTrigger>
auto StateConfiguration<TState, TTrigger>::OnExitData(ExitDataAction<TState, TTrigger> action)
    -> Configuration&
{
    RequireAction(static_cast<bool>(action));
    representation.SetExitData(std::move(action));
    return *this;
}

template <class TState, class TTrigger>
void StateConfiguration<TState, TTrigger>::RequireAction(bool present)
{
    if (!present)
    {
        throw ArgumentNullError("action", "action parameter must not be null");
    }
}

}  // namespace Morvane::StateMachine
