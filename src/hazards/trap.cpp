/*
 * Shared part of the obstacles: the activation threshold, the jump multipliers and the lookup of
 * the ridden bicycle that derived traps and the trapped state use.
 */
#include "hazards/trap.h"

#include "platform/engine/transform.h"
#include "platform/physics/physics_queries.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"

float Trap::ActivatePositionZ() const
{
    // Read from the current world position, so it shifts with a moving trap. A trap at z 40 with
    // distance 25 gives 15.
    return GetTransform().Position().z - activateDistance;
}

void Trap::DisableTriggers()
{
    ks::Physics::DisableTriggers(GetObject());
}

void Trap::SetTuning(const Tuning& tuning)
{
    // All four are overwritten; a Tuning member left unset puts its default back.
    activateDistance = tuning.activateDistance;
    jumpLengthMultiplier = tuning.jumpLengthMultiplier;
    jumpPowerMultiplier = tuning.jumpPowerMultiplier;
    jumpTimeMultiplier = tuning.jumpTimeMultiplier;
}

ks::Transform* Trap::RiddenBicycle()
{
    try
    {
        Thief::Bicycle* bicycle = Runner::RunnerRoot::Instance().Bicycle();
        return bicycle != nullptr ? &bicycle->GetTransform() : nullptr;
    }
    catch (const ks::NullReferenceError&)
    {
        return nullptr;  // no runner stage loaded
    }
}

void Describe(ks::Fields<Trap>& f)
{
    f.Field("activateDistance", &Trap::activateDistance);
    f.Field("jumpLengthMultiplier", &Trap::jumpLengthMultiplier);
    f.Field("jumpPowerMultiplier", &Trap::jumpPowerMultiplier);
    f.Field("jumpTimeMultiplier", &Trap::jumpTimeMultiplier);
}
