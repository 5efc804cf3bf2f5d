// The game's trigger-driven state machine, over an enumeration of states and
// one of triggers.
//
// A machine is flat: one current state at a time. It starts in its initial
// state without entering it (nothing runs for that state, and leaving it runs
// nothing either). Each state is configured once with Configure, optionally
// bound to a controller (state_controller.h); one state may be declared the
// any-state, whose permitted triggers apply from every state behind the
// current state's own. Fire requests a transition. Every flow controller of
// the game sets its machine up the same way:
//
//     machine = std::make_unique<StateMachine<States, Triggers>>(States::Default);
//     machine->Configure(States::Default).Permit(Triggers::Init, States::Init);
//     machine->Configure(States::AnyState)
//         .SetAsAnyState()
//         .Permit(Triggers::ExitRequest, States::Exit);
//     machine->Configure(States::Init, &initController)
//         .OnEnter([this] { ShowHint(); })
//         .Permit(Triggers::Start, States::Game);
//     machine->Fire(Triggers::Init);
//
// One trigger, from state A to state B:
//   1. not permitted in A (neither A nor the any-state has it): the log line
//      "'<trigger>' trigger is not configured for '<A>' state." and nothing else;
//   2. A's targets are looked up: the first whose guard holds wins. When all
//      of A's guards are false nothing happens, silently, whatever the
//      any-state permits. Only when A has no targets for the trigger (or one
//      of A's guards throws) are the any-state's targets looked up instead:
//      without an any-state nothing happens, and an any-state without
//      targets for the trigger fails like any lookup (KeyNotFoundError);
//   3. A's exit actions, A's controller OnExited(), its answer stored as the
//      transition's ExitData, A's exit-data action, B's entry actions, B's
//      entry data builder, B's controller OnEntered(data);
//   4. currentState() becomes B (it reads A throughout step 3) and the log
//      line "CURRENT STATE <B>" is written (log_sink.h).
// A transition back into A runs no exit and no entry work, yet still sets the
// state and writes the line.
//
// Fire from inside a transition (an action, a builder, a guard, a controller)
// only queues the trigger and returns; queued triggers are processed in the
// order fired, each after the previous transition is complete, before the
// outermost Fire returns. Each machine has its own queue.
//
// Misuse throws (failures.h). A failure out of an action, builder, controller
// or any-state guard, or an unconfigured state, leaves Fire at once: what was
// done stays done, currentState() keeps A when the failure came before step 4,
// and the triggers still queued are dropped, so the machine takes later
// triggers normally.
//
// A hook may destroy the machine it runs in (a controller that rebuilds its
// flow, say): the transition in progress still completes on the machine's
// states, which Fire keeps alive until it returns, and the queued triggers are
// dropped with the machine.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "statemachine/action.h"
#include "statemachine/enum_names.h"
#include "statemachine/failures.h"
#include "statemachine/log_sink.h"
#include "statemachine/message_text.h"
#include "statemachine/state_configuration.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"
#include "statemachine/state_representation.h"
#include "statemachine/transition.h"
#include "statemachine/transition_state.h"

namespace Morvane::StateMachine
{

template <class TState, class TTrigger>
class StateMachine
{
    static_assert(std::is_enum_v<TState> && std::is_enum_v<TTrigger>,
                  "states and triggers are enumerations");

public:
    explicit StateMachine(TState initialState);
    ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // The configuration of state, created on the first call; later calls
    // return the same configuration and ignore controller (the first one
    // stays). controller may be null and is not owned.
    IStateConfiguration<TState, TTrigger>& Configure(TState state,
                                                     IStateController* controller = nullptr);

    // Declares the any-state. Throws StateMachineError
    // "AnyState already set: <state>" when the machine has one already.
    void SetAnyState(IStateRepresentation<TState, TTrigger>& stateRepresentation);

    void Fire(TTrigger trigger);

    TState currentState() const { return contents->current; }

    // The triggers the current state accepts: its own in the order first
    // permitted, then the any-state's that it lacks. Throws like
    // GetStateRepresentation when the current state is not configured.
    std::vector<TTrigger> permittedTriggers() const { return PermittedTriggers(*contents); }

    // Throws NotSupportedError
    // "State <state> is not configured yet so no representation exists for it!"
    // for a state never configured.
    IStateRepresentation<TState, TTrigger>& GetStateRepresentation(TState state) const
    {
        return Representation(*contents, state);
    }

    // "Current state: Default | Permitted triggers: Init, ExitRequest, "
    std::string ToString() const;

private:
    // Everything a transition walks. It sits apart from the machine, shared,
    // so that Fire can hold it alive across hooks that destroy the machine.
    struct Contents
    {
        std::map<TState, std::unique_ptr<IStateConfiguration<TState, TTrigger>>>
            _stateConfigurations;
        std::deque<TTrigger> fireQueue;
        TState current{};
        IStateRepresentation<TState, TTrigger>* anyState = nullptr;
        bool destroyed = false;
    };

    // Static, over the contents alone: once a hook has run, the machine
    // object itself may be gone.
    static void Process(Contents& machine, TTrigger trigger);
    static std::vector<TTrigger> PermittedTriggers(const Contents& machine);
    static IStateRepresentation<TState, TTrigger>& Representation(const Contents& machine,
                                                                  TState state);

    std::shared_ptr<Contents> contents;
};

template <class TState, class TTrigger>
StateMachine<TState, TTrigger>::StateMachine(TState initialState)
    : contents(std::make_shared<Contents>())
{
    contents->current = initialState;
}

template <class TState, class TTrigger>
StateMachine<TState, TTrigger>::~StateMachine()
{
    contents->destroyed = true;
}

template <class TState, class TTrigger>
IStateConfiguration<TState, TTrigger>& StateMachine<TState, TTrigger>::Configure(
    TState state, IStateController* controller)
{
    auto& configuration = contents->_stateConfigurations[state];
    if (!configuration)
    {
        configuration =
            std::make_unique<StateConfiguration<TState, TTrigger>>(*this, state, controller);
    }
    return *configuration;
}

template <class TState, class TTrigger>
void StateMachine<TState, TTrigger>::SetAnyState(
    IStateRepresentation<TState, TTrigger>& stateRepresentation)
{
    if (contents->anyState != nullptr)
    {
        throw StateMachineError(
            JoinText({"AnyState already set: ", EnumName(contents->anyState->state())}));
    }
    contents->anyState = &stateRepresentation;
}

template <class TState, class TTrigger>
void StateMachine<TState, TTrigger>::Fire(TTrigger trigger)
{
    const bool processing = !contents->fireQueue.empty();
    contents->fireQueue.push_back(trigger);
    if (processing)
    {
        return;
    }
    const std::shared_ptr<Contents> machine = contents;
    try
    {
        while (!machine->fireQueue.empty())
        {
            Process(*machine, machine->fireQueue.front());
            if (machine->destroyed)
            {
                return;
            }
            machine->fireQueue.pop_front();
        }
    }
    catch (...)
    {
        // The failing trigger stays at the head of the queue; left there, it
        // would make every later Fire look nested and be queued forever.
        machine->fireQueue.clear();
        throw;
    }
}

template <class TState, class TTrigger>
std::string StateMachine<TState, TTrigger>::ToString() const
{
    std::string text =
        JoinText({"Current state: ", EnumName(contents->current), " | Permitted triggers: "});
    for (TTrigger trigger : permittedTriggers())
    {
        text += EnumName(trigger);
        text += ", ";
    }
    return text;
}

template <class TState, class TTrigger>
void StateMachine<TState, TTrigger>::Process(Contents& machine, TTrigger trigger)
{
    // Asked of the states themselves, without making the list of permitted
    // triggers, so that a Fire allocates nothing for it.
    const bool ownPermits = Representation(machine, machine.current).Permits(trigger);
    if (!ownPermits && (machine.anyState == nullptr || !machine.anyState->Permits(trigger)))
    {
        WriteLogLine(JoinText({"'", EnumName(trigger), "' trigger is not configured for '",
                               EnumName(machine.current), "' state."}));
        return;
    }

    const TState source = machine.current;
    std::optional<TransitionState<TState>> target;
    // The current state without targets for the trigger goes straight to the
    // any-state, as a failed lookup of its own would.
    bool ownLookupFailed = !ownPermits;
    if (ownPermits)
    {
        try
        {
            target = Representation(machine, source).GetTransitionState(trigger);
        }
        catch (...)
        {
            ownLookupFailed = true;
        }
    }
    if (ownLookupFailed)
    {
        // The current state has no targets for this trigger, or one of its
        // guards failed: the any-state decides, and its failures propagate.
        if (machine.anyState == nullptr)
        {
            return;
        }
        target = machine.anyState->GetTransitionState(trigger);
    }
    if (!target)
    {
        return;
    }

    const TState destination = target->State;
    IStateRepresentation<TState, TTrigger>& leaving = Representation(machine, source);
    IStateRepresentation<TState, TTrigger>& entering = Representation(machine, destination);
    Transition<TState, TTrigger> transition(source, destination, trigger);
    leaving.OnExit(transition);
    entering.OnEnter(transition);
    machine.current = destination;
    WriteLogLine({"CURRENT STATE ", EnumName(machine.current)});
}

template <class TState, class TTrigger>
std::vector<TTrigger> StateMachine<TState, TTrigger>::PermittedTriggers(const Contents& machine)
{
    std::vector<TTrigger> triggers = Representation(machine, machine.current).permittedTriggers();
    if (machine.anyState != nullptr)
    {
        const std::size_t own = triggers.size();
        for (TTrigger trigger : machine.anyState->permittedTriggers())
        {
            const auto ownEnd = triggers.begin() + static_cast<std::ptrdiff_t>(own);
            if (std::find(triggers.begin(), ownEnd, trigger) == ownEnd)
            {
                triggers.push_back(trigger);
            }
        }
    }
    return triggers;
}

template <class TState, class TTrigger>
IStateRepresentation<TState, TTrigger>& StateMachine<TState, TTrigger>::Representation(
    const Contents& machine, TState state)
{
    const auto found = machine._stateConfigurations.find(state);
    if (found == machine._stateConfigurations.end())
    {
        throw NotSupportedError(
            JoinText({"State ", EnumName(state),
                      " is not configured yet so no representation exists for it!"}));
    }
    return found->second->stateRepresentation();
}

}  // namespace Morvane::StateMachine
