// LandingSettings: the re-acceleration after a trapped jump, held by
// GameSettings; the ride state copies it into FreeMove's entry data.
#pragma once

#include "platform/engine/curve.h"
#include "platform/engine/field.h"

namespace Runner
{

struct LandingSettings
{
    float AccelerationTime = 0.0f;         // seconds
    ks::AnimationCurve AccelerationCurve;  // easing, rising from 0 to 1
};

inline void Describe(ks::Fields<LandingSettings>& f)
{
    f.Field("AccelerationTime", &LandingSettings::AccelerationTime, {.min = 0.0});
    f.Field("AccelerationCurve", &LandingSettings::AccelerationCurve);
}

}  // namespace Runner
