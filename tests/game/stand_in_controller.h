// StandInController: stands in for the controller of one state of a flow
// machine and records what the machine asks of it: its entries (with the
// last entry record) and exits, each count raised before the hook, if any,
// runs inside the call. Scene files name it "StandInController".
//
//     auto& ride = ks::SceneObject::Create("Ride").AddComponent<shell_test::StandInController>();
//     root.runState = Runner::StateControllerRef(&ride);
//     EXPECT_EQ(ride.entered, 1);
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "statemachine/state_controller.h"

namespace shell_test
{

class StandInController : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    int entered = 0;
    int exited = 0;
    std::shared_ptr<Morvane::StateMachine::EnterDataBase> lastData;
    std::function<void()> onEntered;  // runs inside OnEntered, after the count
    std::function<void()> onExited;   // runs inside OnExited, after the count
};

}  // namespace shell_test
