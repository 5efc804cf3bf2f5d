/*
 * Switches off the car's triggers on a hit and registers the component with the inherited trap
 * fields.
 */
#include "hazards/car_trap.h"

#include "platform/engine/component_registry.h"

void CarTrap::PlayerTrapped()
{
    DisableTriggers();
}

void Describe(ks::Fields<CarTrap>& f)
{
    f.Inherit<Trap>();
}

namespace
{
const ks::ComponentType<CarTrap> CAR_TRAP_COMPONENT("CarTrap");
}
