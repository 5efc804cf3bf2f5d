/*
 * Works out how many screen pixels one canvas unit takes, from the screen size and the reference
 * resolution. An expanding canvas takes the smaller ratio; otherwise the two ratios are blended.
 */
#include "platform/interface/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/rendering/screen.h"

namespace ks
{

float Canvas::ScaleFactor() const
{
    return expand ? CanvasExpandFactor(Screen::Size(), referenceResolution)
                  : CanvasScaleFactor(Screen::Size(), referenceResolution, matchWidthOrHeight);
}

float CanvasExpandFactor(glm::vec2 screen, glm::vec2 reference)
{
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    {
        return 1.0f;
    }
    // A 540x1920 screen against 1080x1920 has ratios 0.5 and 1, so the factor is 0.5 and the full
    // reference width fits.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight)
{
    // A size of zero or less has no usable ratio or logarithm, so the factor falls back to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    {
        return 1.0f;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Ratios 2 and 1 have logs 1 and 0; at t 0.5 the blend is 0.5, and the factor about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void Describe(Fields<Canvas>& f)
{
    f.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, {.min = 0.0, .max = 1.0})
        .Field("expand", &Canvas::expand)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

static const ComponentType<Canvas> CANVAS_COMPONENT("Canvas");

}  // namespace ks
