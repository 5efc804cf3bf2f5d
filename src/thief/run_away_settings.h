// RunAwaySettings: tuning of the ride-off after a theft, held by GameSettings.
#pragma once

#include "platform/engine/field.h"

namespace Thief
{

struct RunAwaySettings
{
    float Delay = 1.0f;  // seconds between mounting the bicycle and riding off
};

inline void Describe(ks::Fields<RunAwaySettings>& f)
{
    f.Field("Delay", &RunAwaySettings::Delay, {.min = 0.0});
}

}  // namespace Thief
