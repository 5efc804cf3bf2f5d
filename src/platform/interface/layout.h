// The layout step shared by RectTransform and the interface pass: how one
// element's rectangle follows from its parent's. Internal to the interface.
//
// A node is the element's rectangle in its own unscaled pixel space plus the
// map (scale, then offset) from that space to the screen; scaling an element
// scales its children with it about the element's pivot.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/interface/rect_transform.h"

namespace ks
{

class SceneObject;

struct LayoutNode
{
    ScreenRect local;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    float scaleFactor = 1.0f;  // pixels per canvas unit

    glm::vec2 ToScreen(glm::vec2 p) const { return p * scale + offset; }
    glm::vec2 FromScreen(glm::vec2 p) const { return (p - offset) / scale; }
    ScreenRect ScreenBounds() const;
};

// The node of a canvas covering a screen of this size.
LayoutNode CanvasNode(glm::vec2 screen, float scaleFactor);
// A child's node; an object without a RectTransform passes its parent's on.
LayoutNode ChildNode(const LayoutNode& parent, const RectTransform* rect,
                     const glm::vec3& localScale);
// The pivot of a RectTransform in its parent's space.
glm::vec2 PivotPoint(const LayoutNode& parent, const RectTransform& rect);
// The node of any object, walking up to its canvas.
LayoutNode NodeOf(const SceneObject& object);

}  // namespace ks
