// StealingStateSettings: tuning of the bicycle theft, held by GameSettings.
// Read by the stealing controller and the high-level-bicycle notice.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/field.h"

namespace Thief
{

struct StealingStateSettings
{
    float Time = 0.0f;          // seconds in the zone to steal from no progress; > 0
    glm::vec3 BarOffset{0.0f};  // from the bicycle's origin to where the bar is pinned
};

inline void Describe(ks::Fields<StealingStateSettings>& f)
{
    f.Field("Time", &StealingStateSettings::Time, {.min = 0.0});
    f.Field("BarOffset", &StealingStateSettings::BarOffset);
}

}  // namespace Thief
