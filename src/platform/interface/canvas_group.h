// CanvasGroup: an opacity for a whole branch of the interface. Every image
// and label under the group is drawn with its alpha multiplied by the group's
// (nested groups multiply). A transparent group still takes pointer presses
// unless `blocksRaycasts` is off: the joystick keeps working while hidden.
//
//     joystickGroup.alpha = 0.0f;   // hidden, still usable
#pragma once

#include "platform/engine/component.h"

namespace ks
{

class CanvasGroup : public Component
{
public:
    float alpha = 1.0f;  // 0..1
    bool blocksRaycasts = true;
};

}  // namespace ks
