// The record of one transition in progress.
//
// The machine makes one for each transition and hands it to the states
// involved: to the source's exit work, the destination's entry data builder
// and the exit-data action. It carries the source, the destination, the
// trigger and, once the source's controller has answered, its ExitData. The
// machine keeps no transition after the transition ends.
//
//     configuration.OnExitData([this](const ITransition<States, Triggers>& transition) {
//         if (auto exit =
//         std::dynamic_pointer_cast<ThiefStageRoot::ExitData>(transition.ExitData()))
//             stolenBicycle = exit->Bicycle;
//     });
#pragma once

#include <memory>
#include <utility>

#include "statemachine/state_data.h"

namespace Morvane::StateMachine
{

template <class TState, class TTrigger>
class ITransition
{
public:
    virtual ~ITransition() = default;

    // The state being left.
    virtual TState source() const = 0;
    // The state being entered.
    virtual TState destination() const = 0;
    // The trigger that caused the transition.
    virtual TTrigger trigger() const = 0;
    // What the source state's controller answered; null until then, and null
    // when the source has no controller or was never entered.
    virtual const std::shared_ptr<ExitDataBase>& ExitData() const = 0;
    virtual void SetExitData(std::shared_ptr<ExitDataBase> data) = 0;

protected:
    ITransition() = default;
    ITransition(const ITransition&) = default;
    ITransition& operator=(const ITransition&) = default;
};

template <class TState, class TTrigger>
class Transition final : public ITransition<TState, TTrigger>
{
public:
    Transition(TState source, TState destination, TTrigger trigger)
        : sourceState(source), destinationState(destination), firedTrigger(trigger)
    {
    }

    TState source() const override { return sourceState; }
    TState destination() const override { return destinationState; }
    TTrigger trigger() const override { return firedTrigger; }
    const std::shared_ptr<ExitDataBase>& ExitData() const override { return exitData; }
    void SetExitData(std::shared_ptr<ExitDataBase> data) override { exitData = std::move(data); }

private:
    TState sourceState;
    TState destinationState;
    TTrigger firedTrigger;
    std::shared_ptr<ExitDataBase> exitData;
};

}  // namespace Morvane::StateMachine
