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

#include <string>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/rendering/render_frame.h"

namespace ks
{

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
