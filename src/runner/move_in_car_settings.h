// MoveInCarSettings: the getaway-car ending's distances and speed, held by
// GameSettings. The ride state starts the car and hands over by distance.
#pragma once

#include "platform/engine/field.h"

namespace Runner
{

struct MoveInCarSettings
{
    float StartCarDistance = 0.0f;   // world units: the car starts driving
    float MoveInCarDistance = 0.0f;  // world units: the ride ends, the car takes over
    float CarMovingSpeed = 0.0f;     // world units per second while the bicycle catches up
};

inline void Describe(ks::Fields<MoveInCarSettings>& f)
{
    f.Field("StartCarDistance", &MoveInCarSettings::StartCarDistance);
    f.Field("MoveInCarDistance", &MoveInCarSettings::MoveInCarDistance);
    f.Field("CarMovingSpeed", &MoveInCarSettings::CarMovingSpeed);
}

}  // namespace Runner
