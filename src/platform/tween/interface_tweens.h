// Tweens of interface elements, on the current engine's tween manager and
// bound to the element (they die with its RectTransform).
//
//     ks::AnchorTo(rect, rest, moveTime).SetEase(moveCurve);
//     ks::ScaleTo(rect.GetTransform(), 2.0f, scaleTime).SetEase(scaleCurve);   // its scale
#pragma once

#include <glm/vec2.hpp>

#include "platform/tween/tween.h"

namespace ks
{

class RectTransform;

// The rectangle's anchored position, in canvas units.
Tween AnchorTo(RectTransform& rect, const glm::vec2& end, float duration);

}  // namespace ks
