/*
 * Builds a runner root whose Run state is an idle controller, and sets the police and Run
 * references before OnEntered, so that entry already finds both in place.
 */
#include "idle_ride.h"

#include "game/stand_in_controller.h"

namespace ride_test
{

Runner::RunnerRoot& RideIdle(Thief::Bicycle& bicycle, PoliceFollower* pack)
{
    auto& root = ks::SceneObject::Create("Runner").AddComponent<Runner::RunnerRoot>();
    root.policeFollower = pack;
    root.runState = Runner::StateControllerRef(
        &ks::SceneObject::Create("Ride").AddComponent<shell_test::StandInController>());
    auto enter = std::make_shared<Runner::RunnerRoot::EnterData>();
    enter->Bicycle = &bicycle;
    root.OnEntered(enter);
    return root;
}

}  // namespace ride_test
