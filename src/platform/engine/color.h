// Colours are RGBA with each channel 0..1, as authored in scenes and assets.
// A plain glm::vec4 so that lerps, tweens and shaders take them as they are.
#pragma once

#include <glm/vec4.hpp>

namespace ks
{

using Color = glm::vec4;

namespace Colors
{
inline constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace Colors

}  // namespace ks
