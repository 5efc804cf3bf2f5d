// RectTransform: where an interface element sits inside its parent's
// rectangle. Anchors are fractions of the parent's rectangle (0,0 its
// bottom-left, 1,1 its top-right); the pivot is the fraction of the element's
// own rectangle that the anchored position places; sizes and positions are
// canvas units (the canvas scales them to pixels).
//
//     auto& bar = object.AddComponent<ks::RectTransform>();
//     bar.anchorMin = bar.anchorMax = {0.5f, 1.0f};   // top centre of the parent
//     bar.pivot = {0.5f, 1.0f};
//     bar.anchoredPosition = {0, -40};                  // 40 units below the top
//     bar.sizeDelta = {600, 48};                        // with anchors together: the size
//
// With anchors apart, the element stretches with its parent and sizeDelta is
// what it adds to the anchored span. The object's Transform scale (and its
// ancestors') scales the element about its pivot; the Transform's position is
// not used by interface elements: their place on screen is Position().
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace ks
{

class Canvas;

struct ScreenRect
{
    glm::vec2 min{0.0f};  // pixels from the bottom-left of the screen
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const;
};

class RectTransform : public Component
{
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The canvas this element is laid out in, or null outside any canvas.
    Canvas* GetCanvas() const;
    // Screen pixels per canvas unit (1 outside a canvas).
    float ScaleFactor() const;

    // The element's rectangle on screen, scale included.
    ScreenRect Rect() const;
    // Its size in canvas units, before any Transform scale.
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Sets the size in canvas units, keeping the anchors.
    void SetSize(glm::vec2 size);
    void SetWidth(float width) { SetSize({width, Size().y}); }

    // The pivot's place on screen in pixels: the element's world position.
    glm::vec2 Position() const;
    // Moves the element (through anchoredPosition) so its pivot is there.
    void SetPosition(glm::vec2 screen);
};

}  // namespace ks
