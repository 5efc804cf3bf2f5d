// RunnerSettings: steering tuning of the ride, held by GameSettings. The
// getaway-car ending also reads MoveSpeed.
#pragma once

#include "platform/engine/field.h"

namespace Runner
{

struct RunnerSettings
{
    float MoveSpeed = 0.0f;            // world units per second along the track
    float AngularSpeed = 0.0f;         // lean degrees per second per unit of sideways motion
    float ReverseAngularSpeed = 0.0f;  // degrees per second back to upright
    float SlideSpeed = 7.0f;           // stiffness of the lateral smoothing, per second
};

inline void Describe(ks::Fields<RunnerSettings>& f)
{
    f.Field("MoveSpeed", &RunnerSettings::MoveSpeed);
    f.Field("AngularSpeed", &RunnerSettings::AngularSpeed);
    f.Field("ReverseAngularSpeed", &RunnerSettings::ReverseAngularSpeed);
    f.Field("SlideSpeed", &RunnerSettings::SlideSpeed);
}

}  // namespace Runner
