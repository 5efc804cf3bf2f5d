/*
 * Keeps an image's fill amount within range, decides which points a partial fill covers, and
 * describes the image's fields.
 */
#include "platform/interface/image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/component_registry.h"

namespace ks
{

void Image::SetFillAmount(float value)
{
    // NaN needs its own test because std::clamp would return it unchanged.
    fillAmount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool FillCovers(FillMethod method, float amount, bool reversed, glm::vec2 halfSize, glm::vec2 point)
{
    const float a = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    switch (method)
    {
        case FillMethod::None:
            return true;
        case FillMethod::Horizontal:
        {
            // A shape without width has no left or right part, so any amount above zero covers it.
            if (halfSize.x <= 0.0f)
            {
                return a > 0.0f;
            }
            // Distance from the edge where the fill starts: with half width 50 and amount 0.25, x
            // runs from 0 to 100 and points up to 25 are covered.
            const float x = reversed ? halfSize.x - point.x : point.x + halfSize.x;
            return x <= a * 2.0f * halfSize.x;
        }
        case FillMethod::Radial:
        {
            if (a >= 1.0f)
            {
                return true;
            }
            // Without this exit an empty fill would still cover points straight up, whose turn is
            // 0.
            if (a <= 0.0f)
            {
                return false;
            }
            // atan2(x, y) is 0 straight up and grows clockwise (toward +x).
            const float angle = std::atan2(reversed ? -point.x : point.x, point.y);
            // Negative angles belong to the second half of the sweep: a point straight left has
            // angle -pi/2, so its turn is -0.25 + 1 = 0.75.
            const float turn =
                angle < 0.0f ? angle / glm::two_pi<float>() + 1.0f : angle / glm::two_pi<float>();
            return turn <= a;
        }
    }
    return true;
}

void Describe(Fields<Image>& f)
{
    f.Field("color", &Image::color)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius, {.min = 0.0})
        .Field("ringThickness", &Image::ringThickness, {.min = 0.0})
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount, {.min = 0.0, .max = 1.0})
        .Field("fillReversed", &Image::fillReversed)
        .Field("raycastTarget", &Image::raycastTarget);
}

static const ComponentType<Image> IMAGE_COMPONENT("Image");

}  // namespace ks
