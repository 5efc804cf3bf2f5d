// The run-time record of one configured state: its permitted triggers with
// their targets, its entry and exit actions, its entry data builder, its
// exit-data action and its controller.
//
// Game code reaches a representation through the state's configuration
// (configuration.stateRepresentation()) or the machine
// (machine.GetStateRepresentation(state)) and normally only configures it,
// which StateConfiguration does more readably. OnEnter and OnExit are called
// by the machine alone, as part of a transition:
//
//   leaving:  nothing when the state is not active (it was never entered) or
//             the transition leads back into it; otherwise the exit actions in
//             the order added, the state becomes inactive, the controller's
//             OnExited() answer is stored as the transition's ExitData (null
//             without a controller), then the exit-data action.
//   entering: nothing when the state is already active; otherwise the entry
//             actions in the order added, the entry data builder (its result,
//             or null, is the entry data), the controller's OnEntered(data),
//             then the state becomes active.
//
// A state that has been left can be entered again and runs its entry work
// again. Hooks may be added while a transition runs: an action added to the
// list being run also runs in that pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "statemachine/action.h"
#include "statemachine/enum_names.h"
#include "statemachine/failures.h"
#include "statemachine/message_text.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"
#include "statemachine/transition.h"
#include "statemachine/transition_state.h"

namespace Morvane::StateMachine
{

// A state's permitted triggers: each trigger with its targets, triggers in
// the order each was first permitted, targets in the order of configuration.
template <class TState, class TTrigger>
using TransitionTable = std::vector<std::pair<TTrigger, std::vector<TransitionState<TState>>>>;

template <class TState, class TTrigger>
class IStateRepresentation
{
public:
    virtual ~IStateRepresentation() = default;

    virtual TState state() const = 0;
    // The triggers this state has targets for, in the order first permitted.
    virtual std::vector<TTrigger> permittedTriggers() const = 0;
    // Whether trigger is one of them (no list made: a machine asks this on
    // every Fire).
    virtual bool Permits(TTrigger trigger) const = 0;
    // Appends a target for trigger; targets are never merged or de-duplicated.
    // An empty condition means the target always applies.
    virtual void AddTransition(TTrigger trigger, TState destination, Guard condition) = 0;
    // The first target for trigger whose condition is empty or true, guards
    // evaluated in order up to the first match; nothing when every guard is
    // false. Throws KeyNotFoundError "No transition present for trigger <name>"
    // when the state has no targets for trigger at all.
    virtual std::optional<TransitionState<TState>> GetTransitionState(TTrigger trigger) const = 0;
    virtual void OnEnter(ITransition<TState, TTrigger>& transition) = 0;
    virtual void OnExit(ITransition<TState, TTrigger>& transition) = 0;
    // Append to the entry or exit actions. Throw ArgumentNullError (parameter
    // "action") "Action parameter must not be null" for an empty action and
    // NotSupportedError "Action <text> is already added to entryActions" (or
    // exitActions) for one equal to an action already in the list.
    virtual void AddEntryAction(Action action) = 0;
    virtual void AddExitAction(Action action) = 0;
    // Set the entry data builder or the exit-data action, replacing an earlier
    // one. Throw ArgumentNullError as above for an empty callable.
    virtual void SetEntryStateData(StateDataDelegate<TState, TTrigger> action) = 0;
    virtual void SetExitData(ExitDataAction<TState, TTrigger> action) = 0;
    // True when other is the represented state.
    virtual bool Includes(TState other) const = 0;

protected:
    IStateRepresentation() = default;
    IStateRepresentation(const IStateRepresentation&) = default;
    IStateRepresentation& operator=(const IStateRepresentation&) = default;
};

template <class TState, class TTrigger>
class StateRepresentation final : public IStateRepresentation<TState, TTrigger>
{
public:
    // controller may be null; it is not owned.
    StateRepresentation(TState represented, IStateController* stateController);

    TState state() const override { return representedState; }
    std::vector<TTrigger> permittedTriggers() const override;
    bool Permits(TTrigger trigger) const override
    {
        return FindTrigger(trigger) != _ownTransitions.size();
    }
    void AddTransition(TTrigger trigger, TState destination, Guard condition) override;
    std::optional<TransitionState<TState>> GetTransitionState(TTrigger trigger) const override;
    void OnEnter(ITransition<TState, TTrigger>& transition) override;
    void OnExit(ITransition<TState, TTrigger>& transition) override;
    void AddEntryAction(Action action) override;
    void AddExitAction(Action action) override;
    void SetEntryStateData(StateDataDelegate<TState, TTrigger> action) override;
    void SetExitData(ExitDataAction<TState, TTrigger> action) override;
    bool Includes(TState other) const override { return other == representedState; }

    IStateController* Controller() const { return controller; }
    const TransitionTable<TState, TTrigger>& transitions() const { return _ownTransitions; }
    // True from the end of the state's entry to the start of its exit.
    bool IsActive() const { return _isActive; }

private:
    std::size_t FindTrigger(TTrigger trigger) const;
    static void RunActions(const std::vector<Action>& actions);
    static void AddAction(std::vector<Action>& actions, Action action, const char* listName);

    TState representedState;
    IStateController* controller;
    TransitionTable<TState, TTrigger> _ownTransitions;
    bool _isActive = false;
    std::vector<Action> _entryActions;
    std::vector<Action> _exitActions;
    StateDataDelegate<TState, TTrigger> entryDataAction;
    ExitDataAction<TState, TTrigger> exitDataAction;
};

template <class TState, class TTrigger>
StateRepresentation<TState, TTrigger>::StateRepresentation(TState represented,
                                                           IStateController* stateController)
    : representedState(represented), controller(stateController)
{
}

template <class TState, class TTrigger>
std::vector<TTrigger> StateRepresentation<TState, TTrigger>::permittedTriggers() const
{
    std::vector<TTrigger> triggers;
    triggers.reserve(_ownTransitions.size());
    for (const auto& entry : _ownTransitions)
    {
        triggers.push_back(entry.first);
    }
    return triggers;
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::AddTransition(TTrigger trigger, TState destination,
                                                          Guard condition)
{
    std::size_t index = FindTrigger(trigger);
    if (index == _ownTransitions.size())
    {
        _ownTransitions.emplace_back(trigger, std::vector<TransitionState<TState>>{});
    }
    _ownTransitions[index].second.push_back({destination, std::move(condition)});
}

template <class TState, class TTrigger>
std::optional<TransitionState<TState>> StateRepresentation<TState, TTrigger>::GetTransitionState(
    TTrigger trigger) const
{
    const std::size_t index = FindTrigger(trigger);
    if (index == _ownTransitions.size())
    {
        throw KeyNotFoundError(JoinText({"No transition present for trigger ", EnumName(trigger)}));
    }
    // By index, re-reading the list each step, and with the target copied
    // before its guard runs: a guard that permits more targets for the same
    // trigger grows the very list being walked.
    for (std::size_t i = 0; i < _ownTransitions[index].second.size(); ++i)
    {
        TransitionState<TState> target = _ownTransitions[index].second[i];
        if (!target.Condition || target.Condition())
        {
            return target;
        }
    }
    return std::nullopt;
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::OnEnter(ITransition<TState, TTrigger>& transition)
{
    if (_isActive)
    {
        return;
    }
    RunActions(_entryActions);
    std::shared_ptr<EnterDataBase> data;
    if (entryDataAction)
    {
        // A copy: the builder may replace itself on this state while it runs.
        const StateDataDelegate<TState, TTrigger> builder = entryDataAction;
        data = builder(transition);
    }
    if (controller != nullptr)
    {
        controller->OnEntered(std::move(data));
    }
    _isActive = true;
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::OnExit(ITransition<TState, TTrigger>& transition)
{
    if (!_isActive || Includes(transition.destination()))
    {
        return;
    }
    RunActions(_exitActions);
    _isActive = false;
    transition.SetExitData(controller != nullptr ? controller->OnExited() : nullptr);
    if (exitDataAction)
    {
        const ExitDataAction<TState, TTrigger> action = exitDataAction;
        action(transition);
    }
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::AddEntryAction(Action action)
{
    AddAction(_entryActions, std::move(action), "entryActions");
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::AddExitAction(Action action)
{
    AddAction(_exitActions, std::move(action), "exitActions");
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::SetEntryStateData(
    StateDataDelegate<TState, TTrigger> action)
{
    if (!action)
    {
        throw ArgumentNullError("action", "Action parameter must not be null");
    }
    entryDataAction = std::move(action);
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::SetExitData(ExitDataAction<TState, TTrigger> action)
{
    if (!action)
    {
        throw ArgumentNullError("action", "Action parameter must not be null");
    }
    exitDataAction = std::move(action);
}

template <class TState, class TTrigger>
std::size_t StateRepresentation<TState, TTrigger>::FindTrigger(TTrigger trigger) const
{
    const auto found =
        std::find_if(_ownTransitions.begin(), _ownTransitions.end(),
                     [trigger](const auto& entry) { return entry.first == trigger; });
    return static_cast<std::size_t>(found - _ownTransitions.begin());
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::RunActions(const std::vector<Action>& actions)
{
    // By index and by copy, so that an action which adds actions to this list
    // neither invalidates the walk nor destroys itself while it runs.
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        const Action action = actions[i];
        action();
    }
}

template <class TState, class TTrigger>
void StateRepresentation<TState, TTrigger>::AddAction(std::vector<Action>& actions, Action action,
                                                      const char* listName)
{
    if (!action)
    {
        throw ArgumentNullError("action", "Action parameter must not be null");
    }
    if (std::find(actions.begin(), actions.end(), action) != actions.end())
    {
        throw NotSupportedError(
            JoinText({"Action ", action.ToString(), " is already added to ", listName}));
    }
    actions.push_back(std::move(action));
}

}  // namespace Morvane::StateMachine
