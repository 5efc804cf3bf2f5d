#include "hazards/trap.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_queries.h"
#include "thief/bicycle.h"

float Trap::ActivatePositionZ() const
{
    return GetTransform().Position().z - activateDistance;
}

void Trap::DisableTriggers()
{
    ks::Physics::DisableTriggers(GetObject());
}

void Trap::SetTuning(const Tuning& tuning)
{
    activateDistance = tuning.activateDistance;
    jumpLengthMultiplier = tuning.jumpLengthMultiplier;
    jumpPowerMultiplier = tuning.jumpPowerMultiplier;
    jumpTimeMultiplier = tuning.jumpTimeMultiplier;
}

ks::Transform* Trap::RiddenBicycle()
{
    Thief::Bicycle* bicycle = ks::FindFirstOfType<Thief::Bicycle>();
    return bicycle != nullptr ? &bicycle->GetTransform() : nullptr;
}

void Describe(ks::Fields<Trap>& f)
{
    f.Field("activateDistance", &Trap::activateDistance);
    f.Field("jumpLengthMultiplier", &Trap::jumpLengthMultiplier);
    f.Field("jumpPowerMultiplier", &Trap::jumpPowerMultiplier);
    f.Field("jumpTimeMultiplier", &Trap::jumpTimeMultiplier);
}
