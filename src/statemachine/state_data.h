// The records that travel between a state's controller and the states
// around it, and the two callables that handle them.
//
// Each controller derives its own records from EnterDataBase and ExitDataBase
// (RunnerRoot::EnterData carrying the stolen bicycle, ThiefStageRoot::ExitData)
// and a receiver tests the concrete type of what it is given. Records are
// shared: the transition, the builder that reads one and the controller that
// receives it may all hold the same record, which lives while any of them
// does.
//
//     configuration.OnGetStateData([this](const auto& transition) {
//         return std::make_shared<RunnerRoot::EnterData>(stolenBicycle);
//     });
//     void RunnerRoot::OnEntered(std::shared_ptr<EnterDataBase> data)
//     {
//         if (auto enter = std::dynamic_pointer_cast<EnterData>(data)) { ... }
//     }
#pragma once

#include <functional>
#include <memory>

namespace Morvane::StateMachine
{

template <class TState, class TTrigger>
class ITransition;

// What a state's controller is handed when its state is entered.
struct EnterDataBase
{
    EnterDataBase() = default;
    EnterDataBase(const EnterDataBase&) = default;
    EnterDataBase& operator=(const EnterDataBase&) = default;
    virtual ~EnterDataBase() = default;
};

// What a state's controller answers when its state is left.
struct ExitDataBase
{
    ExitDataBase() = default;
    ExitDataBase(const ExitDataBase&) = default;
    ExitDataBase& operator=(const ExitDataBase&) = default;
    virtual ~ExitDataBase() = default;
};

// The entry data builder of a state: given the transition into it (which
// carries the source state's exit data), the record for its controller, or
// null.
template <class TState, class TTrigger>
using StateDataDelegate =
    std::function<std::shared_ptr<EnterDataBase>(const ITransition<TState, TTrigger>&)>;

// The exit-data action of a state: given the transition out of it, after its
// controller has answered, typically to keep what the controller handed out.
template <class TState, class TTrigger>
using ExitDataAction = std::function<void(const ITransition<TState, TTrigger>&)>;

}  // namespace Morvane::StateMachine
