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
// gets a factor between the two. With `expand` the factor is the smaller of
// the two ratios instead: the whole reference fits on any screen, and the
// screen's longer side gains canvas units (a 9:21 phone is 1080 wide and
// 2520 tall, a 3:4 tablet 1440 x 1920), so elements anchored to the edges
// and the centre keep their distances and never run into each other.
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
    bool expand = false;
    // Canvases draw in ascending order; equal orders in scene order.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
};

// The factor for a given screen; the rule above, without a canvas.
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);
// The factor of an expanding canvas: the smaller ratio.
float CanvasExpandFactor(glm::vec2 screen, glm::vec2 reference);

}  // namespace ks
