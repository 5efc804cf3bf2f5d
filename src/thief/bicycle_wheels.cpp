/*
 * Turns each frame's change in position into running wheel and crank angles, which are kept here
 * and written out whole, never read back from the parts.
 */
#include "thief/bicycle_wheels.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/component_registry.h"

namespace Thief
{

namespace
{

float Wrapped(float degrees)
{
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 below.
    const float turned = std::fmod(degrees, 360.0f);
    return turned < 0.0f ? turned + 360.0f : turned;
}

}  // namespace

void BicycleWheels::LateUpdate()
{
    const ks::Transform& bicycle = GetTransform();
    const glm::vec3 position = bicycle.Position();
    // The first frame has no earlier position and counts as no movement.
    const glm::vec3 moved = lastPosition ? position - *lastPosition : glm::vec3(0.0f);
    // Stored before the early return, so sideways travel is not added to a later roll.
    lastPosition = position;
    const float rolled = glm::dot(moved, bicycle.Forward());
    if (rolled == 0.0f || wheelRadius <= 0.0f)
    {
        return;
    }
    // Arc length over radius gives radians: 0.35 rolled on a 0.35 radius is about 57.3 degrees.
    const float turn = glm::degrees(rolled / wheelRadius);
    wheelAngle = Wrapped(wheelAngle + turn);
    // Accumulated separately, because scaling the wrapped wheel angle by 0.4 would jump 144
    // degrees at each wrap.
    crankAngle = Wrapped(crankAngle + turn * crankRatio);
    for (const ks::Ref<ks::Transform>& wheel : wheels)
    {
        if (wheel)
        {
            wheel->SetLocalEulerAngles({wheelAngle, 0.0f, 0.0f});
        }
    }
    if (crank)
    {
        crank->SetLocalEulerAngles({crankAngle, 0.0f, 0.0f});
    }
}

void Describe(ks::Fields<BicycleWheels>& f)
{
    // The minimum still admits a radius of zero, which LateUpdate must catch before dividing.
    f.Field("wheels", &BicycleWheels::wheels)
        .Field("crank", &BicycleWheels::crank)
        .Field("wheelRadius", &BicycleWheels::wheelRadius, {.min = 0.0})
        .Field("crankRatio", &BicycleWheels::crankRatio);
}

namespace
{
const ks::ComponentType<BicycleWheels> BICYCLE_WHEELS_COMPONENT("BicycleWheels");
}

}  // namespace Thief
