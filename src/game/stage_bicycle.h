// StageBicycle: what the game root needs of a bicycle of the thief stage.
// The stage's bicycle component derives from it; the game root moves the
// bicycle by its transform and knows it by its scene object's name.
//
//     class Bicycle : public StageBicycle { void HideCircle(bool immediately) override; };
#pragma once

#include "platform/engine/component.h"

class StageBicycle : public ks::Component
{
public:
    // Hides the marker circle under the bicycle; immediately skips its
    // fade.
    virtual void HideCircle(bool immediately) = 0;
};
