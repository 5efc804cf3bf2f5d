// A component that runs one state of a machine.
//
// A state configured with a controller tells it when the state has been
// entered, handing it the record the state's entry data builder made, and asks
// it for a record when the state is left; that record travels on the
// transition to the state's exit-data action and to the next state's builder.
// The machine does not own its controllers: they are scene components, owned
// by their scene, and must outlive the machine's use of them.
//
//     class ThiefStageRoot : public ks::Component, public IStateController
//     {
//         void OnEntered(std::shared_ptr<EnterDataBase> data) override;
//         std::shared_ptr<ExitDataBase> OnExited() override;
//     };
//     machine.Configure(States::Thief, &thiefStageRoot);
#pragma once

#include <memory>

#include "statemachine/state_data.h"

namespace Morvane::StateMachine
{

class IStateController
{
public:
    virtual ~IStateController() = default;

    // The controller's state has been entered; data is what the state's entry
    // data builder returned, or null when the state has none.
    virtual void OnEntered(std::shared_ptr<EnterDataBase> data) = 0;

    // The controller's state is being left; the answer (null allowed) becomes
    // the transition's ExitData.
    virtual std::shared_ptr<ExitDataBase> OnExited() = 0;

protected:
    IStateController() = default;
    IStateController(const IStateController&) = default;
    IStateController& operator=(const IStateController&) = default;
};

}  // namespace Morvane::StateMachine
