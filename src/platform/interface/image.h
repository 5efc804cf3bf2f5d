// Image: a coloured shape filling its RectTransform: a rectangle, a rounded
// rectangle, a circle or a ring, optionally only partly filled. Bars, the
// joystick's base and handle, and countdown rings are all images.
//
//     auto& bar = object.AddComponent<ks::Image>();
//     bar.color = {0.2f, 0.9f, 0.3f, 1};
//     bar.fillMethod = ks::FillMethod::Horizontal;
//     bar.SetFillAmount(progress);          // clamped to 0..1
//
// Horizontal fill shows the left part (the right part when reversed); radial
// fill sweeps clockwise from the top (counter-clockwise when reversed).
#pragma once

#include <array>
#include <glm/vec2.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/rendering/render_frame.h"

namespace ks
{

constexpr auto EnumNames(UiShape)
{
    return std::array{EnumName<UiShape>{"Rectangle", UiShape::Rectangle},
                      EnumName<UiShape>{"RoundedRectangle", UiShape::RoundedRectangle},
                      EnumName<UiShape>{"Circle", UiShape::Circle},
                      EnumName<UiShape>{"Ring", UiShape::Ring}};
}

constexpr auto EnumNames(FillMethod)
{
    return std::array{EnumName<FillMethod>{"None", FillMethod::None},
                      EnumName<FillMethod>{"Horizontal", FillMethod::Horizontal},
                      EnumName<FillMethod>{"Radial", FillMethod::Radial}};
}

class Image : public Component
{
public:
    Color color = Colors::WHITE;
    UiShape shape = UiShape::Rectangle;
    float cornerRadius = 16.0f;   // canvas units, rounded rectangles
    float ringThickness = 12.0f;  // canvas units, rings
    FillMethod fillMethod = FillMethod::None;
    bool fillReversed = false;
    // Whether pointer presses stop here (buttons, the joystick's area).
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float value);

private:
    friend void Describe(Fields<Image>& f);
    float fillAmount = 1.0f;
};

// Whether the fill covers a point given relative to the shape's centre, for
// a shape of the given half size: the rule the renderer draws by.
bool FillCovers(FillMethod method, float amount, bool reversed, glm::vec2 halfSize,
                glm::vec2 point);

}  // namespace ks
