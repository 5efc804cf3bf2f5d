// Canvas: the root of an interface: a screen-space layer drawn over the
// world, laid out in canvas units from a portrait reference resolution of
// 1080x1920 and scaled to the real screen. Children with a RectTransform are
// placed inside it; the canvas itself always covers the whole screen.
//
//     auto& ui = ks::SceneObject::Create("Canvas");
//     ui.AddComponent<ks::Canvas>();
//     ui.AddComponent<ks::RectTransform>();
//
// The scale factor blends the width ratio and the height ratio to the
// reference in log space: `matchWidthOrHeight` 0 follows the width only, 1
// the height only; at 0.5 a screen twice as tall as the reference's aspect
// gets a factor between the two.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace ks
{

inline constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

class Canvas : public Component
{
public:
    glm::vec2 referenceResolution = REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order; equal orders in scene order.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
};

// The factor for a given screen; the rule above, without a canvas.
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

}  // namespace ks
