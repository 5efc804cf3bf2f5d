// FailStateSettings: the caught ending's timing, held by GameSettings.
#pragma once

#include "platform/engine/field.h"

namespace Runner
{

struct FailStateSettings
{
    float StopTime = 1.5f;           // seconds of the bicycle's coast to the stop point
    float StopDistance = 10.0f;      // world units ahead of the bicycle
    float DelayBeforeScreen = 1.0f;  // seconds between the effect and the fail report
};

inline void Describe(ks::Fields<FailStateSettings>& f)
{
    f.Field("StopTime", &FailStateSettings::StopTime, {.min = 0.0});
    f.Field("StopDistance", &FailStateSettings::StopDistance);
    f.Field("DelayBeforeScreen", &FailStateSettings::DelayBeforeScreen, {.min = 0.0});
}

}  // namespace Runner
