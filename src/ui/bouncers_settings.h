// BouncersSettings: the tuning asset of the interface bouncers (the show
// animation that scales an element in and moves it to its rest position).
// Each bouncer refers to one in the scene:
//
//     "settings": "BouncersSettings.asset"
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/curve.h"
#include "platform/engine/field.h"

namespace UI
{

struct BouncersSettings
{
    float ScaleTime = 0.0f;               // seconds; > 0
    ks::AnimationCurve ScaleCurve;        // progress over normalised time
    glm::vec2 StartPositionOffset{0.0f};  // interface units from the rest position
    float MoveTime = 0.0f;                // seconds; > 0
    ks::AnimationCurve MoveCurve;         // progress over normalised time, ending at 1
};

void Describe(ks::Fields<BouncersSettings>& f);

}  // namespace UI
