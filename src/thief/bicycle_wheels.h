// BicycleWheels: turns a bicycle's wheels and crank as it rolls, so the
// spokes turn under a rider and stand still on a parked bicycle. Every frame,
// after everything that moves the bicycle, the distance it went along its own
// forward turns the wheels by that distance over their radius (backwards
// when it rolls back) and the crank by crankRatio of that; a bicycle carried
// sideways or standing still turns nothing.
//
//     {"type": "BicycleWheels", "fields": {"wheels": ["Bicycle/Frame/Back Wheel",
//       "Bicycle/Frame/Front Wheel"], "crank": "Bicycle/Frame/Crank",
//       "wheelRadius": 0.35, "crankRatio": 0.4}}
//
// Each wheel and the crank turn about their own local x (the axle) from the
// rest pose they were authored in, which is identity. Nothing of the game
// reads these turns: they are the look only.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace Thief
{

class BicycleWheels : public ks::Component
{
public:
    std::vector<ks::Ref<ks::Transform>> wheels;
    ks::Ref<ks::Transform> crank;
    float wheelRadius = 0.35f;  // world units
    float crankRatio = 0.4f;    // crank turns per wheel turn

    // The wheels' turn from rest, degrees in 0..360.
    float WheelAngle() const { return wheelAngle; }

protected:
    void LateUpdate() override;

private:
    std::optional<glm::vec3> lastPosition;
    float wheelAngle = 0.0f;
    float crankAngle = 0.0f;
};

void Describe(ks::Fields<BicycleWheels>& f);

}  // namespace Thief
