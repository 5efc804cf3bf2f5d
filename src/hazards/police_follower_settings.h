// PoliceFollowerSettings: the police pack's chase, held by GameSettings.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/curve.h"
#include "platform/engine/field.h"

struct PoliceFollowerSettings
{
    float MinDistance = 1.0f;  // behind the bicycle at a chase's end, world units
    float MaxDistance = 5.0f;  // behind the bicycle at a chase's start
    float FollowTime = 3.0f;   // seconds a chase lasts
    ks::AnimationCurve Curve;  // closing-in profile over the chase's time 0..1
    float Speed = 20.0f;       // world units per second the pack may move
    glm::vec3 BlockAngles{0.0f};
    float AgentSize = 1.0f;
    std::vector<int> AgentsPerCircle;  // policemen per ring, the centre first
};

inline void Describe(ks::Fields<PoliceFollowerSettings>& f)
{
    f.Field("MinDistance", &PoliceFollowerSettings::MinDistance);
    f.Field("MaxDistance", &PoliceFollowerSettings::MaxDistance);
    f.Field("FollowTime", &PoliceFollowerSettings::FollowTime, {.min = 0.0});
    f.Field("Curve", &PoliceFollowerSettings::Curve);
    f.Field("Speed", &PoliceFollowerSettings::Speed);
    f.Field("BlockAngles", &PoliceFollowerSettings::BlockAngles);
    f.Field("AgentSize", &PoliceFollowerSettings::AgentSize);
    f.Field("AgentsPerCircle", &PoliceFollowerSettings::AgentsPerCircle);
}
