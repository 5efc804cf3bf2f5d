/*
 * Drives the car from a routine that moves it a little each frame until its z falls below the
 * bicycle's z at activation. Without a ridden bicycle the routine logs an error and ends before
 * moving anything.
 */
#include "hazards/moving_car_trap.h"

#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

void MovingCarTrap::Activate()
{
    MarkActivated();
    StartRoutine(Drive());
}

ks::Routine MovingCarTrap::Drive()
{
    const ks::Transform* bicycle = RiddenBicycle();
    if (bicycle == nullptr)
    {
        ks::Debug::LogError("MovingCarTrap \"" + GetObject().Name() +
                            "\": no bicycle is being ridden; the car stays");
        co_return;
    }
    // Copied once, so the rider's later progress does not move the stopping point.
    const float endZ = bicycle->Position().z;
    ks::Transform& car = GetTransform();
    while (true)
    {
        car.Translate({0.0f, 0.0f, moveSpeed * ks::Time::DeltaTime()});
        if (car.Position().z < endZ)
        {
            co_return;
        }
        co_await ks::NextFrame();
    }
}

void Describe(ks::Fields<MovingCarTrap>& f)
{
    f.Inherit<Trap>();
    f.Field("moveSpeed", &MovingCarTrap::moveSpeed);
}

namespace
{
const ks::ComponentType<MovingCarTrap> MOVING_CAR_TRAP_COMPONENT("MovingCarTrap");
}
