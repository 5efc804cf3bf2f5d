// Text: a label drawn inside its RectTransform in DejaVu Sans, with an
// optional outline. Sizes are canvas units (scaled like everything else on
// the canvas).
//
//     auto& label = object.AddComponent<ks::Text>();
//     label.text = ks::Format("LEVEL {0}", level);
//     label.fontSize = 64;
//     label.horizontal = ks::HorizontalAlign::Left;
//     label.outlineWidth = 4;
//
// Lines break at '\n' only; a text wider than its rectangle runs over it.
#pragma once

#include <array>
#include <string>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/json_value.h"
#include "platform/rendering/render_frame.h"

namespace ks
{

constexpr auto EnumNames(HorizontalAlign)
{
    return std::array{EnumName<HorizontalAlign>{"Left", HorizontalAlign::Left},
                      EnumName<HorizontalAlign>{"Center", HorizontalAlign::Center},
                      EnumName<HorizontalAlign>{"Right", HorizontalAlign::Right}};
}

constexpr auto EnumNames(VerticalAlign)
{
    return std::array{EnumName<VerticalAlign>{"Top", VerticalAlign::Top},
                      EnumName<VerticalAlign>{"Middle", VerticalAlign::Middle},
                      EnumName<VerticalAlign>{"Bottom", VerticalAlign::Bottom}};
}

class Text : public Component
{
public:
    std::string text;  // UTF-8
    float fontSize = 48.0f;
    Color color = Colors::WHITE;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    float outlineWidth = 0.0f;
    Color outlineColor = Colors::BLACK;
};

}  // namespace ks
