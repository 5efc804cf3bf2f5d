/*
 * Turns linear time into eased progress and maps eases to and from their names. Evaluate works
 * from clamped time t and its complement u, so an Out curve is its In curve mirrored. Both name
 * lookups scan the same EnumNames table.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tween/tween_names.h"

namespace ks
{
namespace
{

constexpr float HALF_PI = std::numbers::pi_v<float> * 0.5f;

}  // namespace

float Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    switch (ease)
    {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            // The halves meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 - 2
            // * 0.0625 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * 2.0f * HALF_PI));
    }
    return t;
}

// The match is exact, including case, so "outquad" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name)
{
    for (const auto& entry : EnumNames(Ease{}))
    {
        if (entry.name == name)
        {
            return entry.value;
        }
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease)
{
    for (const auto& entry : EnumNames(Ease{}))
    {
        if (entry.value == ease)
        {
            return entry.name;
        }
    }
    return "Linear";
}

}  // namespace ks
