#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace ks
{
namespace
{

constexpr float HALF_PI = std::numbers::pi_v<float> * 0.5f;

constexpr std::array<std::pair<Ease, std::string_view>, 10> NAMES{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
}};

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

std::optional<Ease> EaseFromName(std::string_view name)
{
    for (const auto& [ease, text] : NAMES)
    {
        if (text == name)
        {
            return ease;
        }
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease)
{
    for (const auto& [candidate, text] : NAMES)
    {
        if (candidate == ease)
        {
            return text;
        }
    }
    return "Linear";
}

}  // namespace ks
