// One permitted target of a trigger: the state it leads to and, optionally,
// the guard that must hold for it to apply.
//
// A state keeps, per trigger, a list of these in the order they were
// permitted; the first whose guard is empty or returns true is taken.
//
//     configuration.PermitIf(Triggers::Steal, States::Stealing, [this] { return CanSteal(); })
//                  .Permit(Triggers::Steal, States::NearHighLevelBicycle);
#pragma once

#include <functional>

namespace Morvane::StateMachine
{

// A guard: no arguments, true when its target applies.
using Guard = std::function<bool()>;

template <class TState>
struct TransitionState
{
    TState State{};
    Guard Condition;  // empty: the target always applies
};

}  // namespace Morvane::StateMachine
