// TrappedSettings: the trapped jump's flashes, flight and camera shake, held
// by GameSettings.
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/field.h"

struct TrappedSettings
{
    int Blinks = 0;              // number of flashes; >= 1 expected
    ks::Color BlinkColor{0.0f};  // emission colour at a flash's peak
    float BlinkTime = 0.0f;      // seconds from normal to peak (half a flash)
    float JumpLength = 0.0f;     // forward distance, world units
    float JumpPower = 0.0f;      // height, world units
    float JumpDuration = 0.0f;   // seconds in the air
    float RotateTime = 0.0f;     // seconds for the full turn
    float ShakeDuration = 0.0f;  // seconds of camera shake
    float ShakeAmplitude = 0.0f;
    float ShakeFrequrency = 0.0f;  // the name the game's data uses
};

inline void Describe(ks::Fields<TrappedSettings>& f)
{
    f.Field("Blinks", &TrappedSettings::Blinks);
    f.Field("BlinkColor", &TrappedSettings::BlinkColor);
    f.Field("BlinkTime", &TrappedSettings::BlinkTime, {.min = 0.0});
    f.Field("JumpLength", &TrappedSettings::JumpLength);
    f.Field("JumpPower", &TrappedSettings::JumpPower);
    f.Field("JumpDuration", &TrappedSettings::JumpDuration, {.min = 0.0});
    f.Field("RotateTime", &TrappedSettings::RotateTime, {.min = 0.0});
    f.Field("ShakeDuration", &TrappedSettings::ShakeDuration, {.min = 0.0});
    f.Field("ShakeAmplitude", &TrappedSettings::ShakeAmplitude);
    f.Field("ShakeFrequrency", &TrappedSettings::ShakeFrequrency);
}
