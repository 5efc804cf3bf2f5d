// PolicemanSettings: one record shared by every policeman, held by
// GameSettings. The search-and-steal controller also reads CatchTime.
#pragma once

#include "platform/engine/curve.h"
#include "platform/engine/field.h"
#include "platform/engine/gradient.h"

struct PolicemanSettings
{
    // Seconds: anger rises by frame time / CatchTime while the thief is seen
    // and falls by CatchTime * frame time while he is not.
    float CatchTime = 2.0f;
    ks::Gradient FOVColor;            // cone colour by anger 0..1
    float MinFovAngle = 0.0f;         // cone angle at full anger, degrees
    float AngularSpeed = 360.0f;      // degrees per second turning toward the thief
    float MoveAngularSpeed = 360.0f;  // base degrees per second turning toward a waypoint
    ks::AnimationCurve DeltaCurve;  // MoveAngularSpeed multiplier by heading difference (-180..180)
    float ArrestMoveSpeed = 0.0f;   // world units per second of the arrest run
};

inline void Describe(ks::Fields<PolicemanSettings>& f)
{
    // Divided by: a value of 0 or below would make a policeman catch at
    // first sight, or never calm down.
    f.Field("CatchTime", &PolicemanSettings::CatchTime, {.min = 0.01});
    f.Field("FOVColor", &PolicemanSettings::FOVColor);
    f.Field("MinFovAngle", &PolicemanSettings::MinFovAngle);
    f.Field("AngularSpeed", &PolicemanSettings::AngularSpeed);
    f.Field("MoveAngularSpeed", &PolicemanSettings::MoveAngularSpeed);
    f.Field("DeltaCurve", &PolicemanSettings::DeltaCurve);
    f.Field("ArrestMoveSpeed", &PolicemanSettings::ArrestMoveSpeed);
}
