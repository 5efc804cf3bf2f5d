// Easing: how a tween's progress (0 at its start, 1 at its end) follows time.
//
// A tween's timing is linear time through its duration; the ease maps that to
// how far the value has moved. Every ease here starts at 0 and ends at 1.
//
//     float p = ks::Evaluate(ks::Ease::OutQuad, 0.5f);   // 0.75
//     auto e = ks::EaseFromName("InOutSine");            // Ease::InOutSine
//
// Tweens ease by Ease::OutQuad unless told otherwise; sequences and the
// height arc of a jump run linearly (see docs/tween.md).
#pragma once

#include <optional>
#include <string_view>

namespace ks
{

enum class Ease
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Progress at linear time t (0..1). Values of t outside 0..1 are clamped.
float Evaluate(Ease ease, float t);

// The ease named as in the enumeration ("Linear", "OutQuad", ...), or none.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace ks
