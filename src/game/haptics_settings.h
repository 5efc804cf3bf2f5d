// HapticsSettings: how long and how hard the phone vibrates at the game's
// three big moments, held by GameSettings. GameHaptics (game_haptics.h)
// reads them at the moment of use.
#pragma once

#include "platform/engine/field.h"

struct HapticsSettings
{
    // A trap thrown the rider: the hardest jolt.
    float TrapHitSeconds = 0.25f;
    float TrapHitStrength = 1.0f;
    // The policeman grabbing the thief.
    float ArrestSeconds = 0.4f;
    float ArrestStrength = 0.8f;
    // The bicycle stolen: a light tap of success.
    float TheftSeconds = 0.12f;
    float TheftStrength = 0.5f;
};

inline void Describe(ks::Fields<HapticsSettings>& f)
{
    f.Field("TrapHitSeconds", &HapticsSettings::TrapHitSeconds, {.min = 0.0, .max = 1.0});
    f.Field("TrapHitStrength", &HapticsSettings::TrapHitStrength, {.min = 0.0, .max = 1.0});
    f.Field("ArrestSeconds", &HapticsSettings::ArrestSeconds, {.min = 0.0, .max = 1.0});
    f.Field("ArrestStrength", &HapticsSettings::ArrestStrength, {.min = 0.0, .max = 1.0});
    f.Field("TheftSeconds", &HapticsSettings::TheftSeconds, {.min = 0.0, .max = 1.0});
    f.Field("TheftStrength", &HapticsSettings::TheftStrength, {.min = 0.0, .max = 1.0});
}
