// Gradient: a colour over 0..1, authored as colour keys (RGB) and alpha keys
// kept apart, so fading a colour's opacity does not need its hue repeated.
// Vision cones, trails and particle tints take gradients as tuning fields.
//
//     ks::Gradient fade({{0.0f, {1, 0, 0}}, {1.0f, {1, 1, 0}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
//     ks::Color c = fade.Evaluate(0.5f);   // (1, 0.5, 0, 0.5)
//
// Rules:
// - keys are kept sorted by time (a stable sort, so equal times keep order);
// - Blend mode interpolates linearly between neighbouring keys; Fixed mode
//   takes the first key at or after the time, giving bands of flat colour;
// - before the first key a channel holds the first key's value, after the
//   last key the last key's;
// - no colour keys means white, no alpha keys means fully opaque.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/color.h"

namespace ks
{

struct ColorKey
{
    float time = 0.0f;
    glm::vec3 color{1.0f, 1.0f, 1.0f};

    friend bool operator==(const ColorKey&, const ColorKey&) = default;
};

struct AlphaKey
{
    float time = 0.0f;
    float alpha = 1.0f;

    friend bool operator==(const AlphaKey&, const AlphaKey&) = default;
};

enum class GradientMode
{
    Blend,
    Fixed,
};

class Gradient
{
public:
    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // From one colour to another, alpha included.
    static Gradient Between(const Color& from, const Color& to);

    Color Evaluate(float time) const;

    const std::vector<ColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys; }
    GradientMode Mode() const { return mode; }

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;
};

}  // namespace ks
