// MoveInCar: the getaway ending, controller of the runner stage's
// MoveIntoCar state. The bicycle rides up to the driving getaway car
// (EndGameCar), is taken up onto its StartAnimationPosition, the car plays its
// pick-up clip and drives off, the camera stops following, and Completed is
// called:
//
//     machine.Configure(States::MoveIntoCar, moveInCar)
//         .OnGetStateData([this](const auto&) {
//             auto data = std::make_shared<Runner::MoveInCar::EnterData>();
//             data->Completed = [this] { machine->Fire(Triggers::MovedInCar); };
//             return data;
//         });
//
// The ride up is timed to meet the car: with v the ride speed (RunnerSettings
// MoveSpeed), c the car's (MoveInCarSettings CarMovingSpeed) and d the
// distance to the pick-up point, it lasts T = d / v + (d / v) * c / v and ends
// where the pick-up point will be after T at c along world forward. The
// bicycle stays on the car afterwards. Only the component's destruction stops
// the sequence, which then ends quietly.
#pragma once

#include <functional>
#include <memory>

#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"

namespace Runner
{

class EndGameCar;

class MoveInCar : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        std::function<void()> Completed;  // may be empty; called once the car drives off
    };

    // Starts the getaway sequence and returns at once. Entry without an
    // EnterData, without a bicycle or without a car in the scene is a wiring
    // fault: one error line and nothing happens.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Cancels nothing; answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // Seconds of the ride up to a car driving away at carSpeed, from distance
    // away at rideSpeed; 0 when rideSpeed is not positive (the bicycle is put
    // on the car at once rather than never arriving).
    static float MeetTime(float distance, float rideSpeed, float carSpeed);

private:
    ks::Task<> Getaway(ks::Ref<ks::Transform> bicycle, ks::Ref<EndGameCar> car,
                       std::function<void()> completed);
};

}  // namespace Runner
