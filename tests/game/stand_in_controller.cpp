/*
 * Counts the entries and exits asked of it, keeps the last entry record and runs the hooks a test
 * has set, so a flow can be followed without a real controller.
 */
#include "stand_in_controller.h"

#include "platform/engine/component_registry.h"

namespace shell_test
{

void StandInController::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    ++entered;
    // Kept before the hook runs, so the hook can already read it.
    lastData = std::move(data);
    if (onEntered)
    {
        onEntered();
    }
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> StandInController::OnExited()
{
    ++exited;
    if (onExited)
    {
        onExited();
    }
    // Leaves without an exit record.
    return nullptr;
}

void Describe(ks::Fields<StandInController>&)
{
}

namespace
{
const ks::ComponentType<StandInController> STAND_IN_CONTROLLER("StandInController");
}

}  // namespace shell_test
