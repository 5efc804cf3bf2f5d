/*
 * Turns anchors, pivot, size and Transform scale into screen rectangles, and converts wanted sizes
 * and positions back into the stored fields. NodeOf climbs to the nearest canvas and then applies
 * ChildNode on the way down, giving each element a rectangle in unscaled pixels plus a map to the
 * screen. Nothing is cached here: each query works from the current fields and screen size.
 */
#include "platform/interface/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/canvas.h"
#include "platform/interface/layout.h"
#include "platform/rendering/screen.h"

namespace ks
{

bool ScreenRect::Contains(glm::vec2 p) const
{
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

ScreenRect LayoutNode::ScreenBounds() const
{
    const glm::vec2 a = ToScreen(local.min);
    const glm::vec2 b = ToScreen(local.max);
    // A negative scale swaps the corners, so they are sorted again to keep min below max.
    return {glm::min(a, b), glm::max(a, b)};
}

LayoutNode CanvasNode(glm::vec2 screen, float scaleFactor)
{
    // Scale 1 and offset 0 remain from the defaults, so a canvas's own space is screen pixels.
    LayoutNode node;
    node.local = {{0.0f, 0.0f}, screen};
    node.scaleFactor = scaleFactor;
    return node;
}

glm::vec2 PivotPoint(const LayoutNode& parent, const RectTransform& rect)
{
    const glm::vec2 span = parent.local.Size();
    const glm::vec2 anchorLow = parent.local.min + rect.anchorMin * span;
    const glm::vec2 anchorHigh = parent.local.min + rect.anchorMax * span;
    // In a parent 1000 pixels wide, anchors 0.2 and 0.8 span 200 to 800; pivot 0.5 gives 500, and
    // an anchoredPosition of 10 at factor 2 moves it to 520.
    return anchorLow + (anchorHigh - anchorLow) * rect.pivot +
           rect.anchoredPosition * parent.scaleFactor;
}

LayoutNode ChildNode(const LayoutNode& parent, const RectTransform* rect,
                     const glm::vec3& localScale)
{
    LayoutNode node = parent;
    // Without a RectTransform the object's own scale is ignored too.
    if (rect == nullptr)
    {
        return node;
    }
    const glm::vec2 span = parent.local.Size();
    const glm::vec2 anchorSpan = (rect->anchorMax - rect->anchorMin) * span;
    // A negative sizeDelta shrinks a stretched element: a 1000 pixel span with -100 at factor 2
    // leaves 800. The clamp stops the size at zero rather than turning it inside out.
    const glm::vec2 size =
        glm::max(anchorSpan + rect->sizeDelta * parent.scaleFactor, glm::vec2(0.0f));
    const glm::vec2 pivotPoint = PivotPoint(parent, *rect);
    node.local.min = pivotPoint - size * rect->pivot;
    node.local.max = node.local.min + size;
    // Scale about the pivot: q -> pivot + s (q - pivot), then the parent's map.
    const glm::vec2 s{localScale.x, localScale.y};
    // Keeps the pivot in place: under an identity parent, pivot 100 and scale 2 give offset -100,
    // so 100 maps to 2 * 100 - 100 = 100.
    node.offset = parent.scale * pivotPoint * (1.0f - s) + parent.offset;
    node.scale = parent.scale * s;
    return node;
}

LayoutNode NodeOf(const SceneObject& object)
{
    // The climb ends at the first canvas met, so a nested canvas covers the screen whatever its
    // parents are.
    if (const Canvas* canvas = object.GetComponent<Canvas>())
    {
        return CanvasNode(Screen::Size(), canvas->ScaleFactor());
    }
    const Transform* parent = object.GetTransform().Parent();
    // With no canvas above, the root is laid out as if inside a screen-sized parent at 1 pixel per
    // unit.
    const LayoutNode parentNode =
        parent != nullptr ? NodeOf(parent->GetObject()) : CanvasNode(Screen::Size(), 1.0f);
    return ChildNode(parentNode, object.GetComponent<RectTransform>(),
                     object.GetTransform().LocalScale());
}

Canvas* RectTransform::GetCanvas() const
{
    return GetComponentInParent<Canvas>();
}

float RectTransform::ScaleFactor() const
{
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

ScreenRect RectTransform::Rect() const
{
    return NodeOf(GetObject()).ScreenBounds();
}

glm::vec2 RectTransform::Size() const
{
    const LayoutNode node = NodeOf(GetObject());
    return node.local.Size() / node.scaleFactor;
}

void RectTransform::SetSize(glm::vec2 size)
{
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr || GetComponent<Canvas>() != nullptr)
    {
        sizeDelta = size;
        return;
    }
    const LayoutNode parentNode = NodeOf(parent->GetObject());
    const glm::vec2 anchorSpan =
        (anchorMax - anchorMin) * parentNode.local.Size() / parentNode.scaleFactor;
    // Inverse of the size rule in ChildNode: for a 1000 unit span, a wanted size of 800 stores
    // -200. Later changes to the parent's size still stretch the element.
    sizeDelta = size - anchorSpan;
}

glm::vec2 RectTransform::Position() const
{
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr || GetComponent<Canvas>() != nullptr)
    {
        return NodeOf(GetObject()).ScreenBounds().Center();
    }
    const LayoutNode parentNode = NodeOf(parent->GetObject());
    return parentNode.ToScreen(PivotPoint(parentNode, *this));
}

void RectTransform::SetPosition(glm::vec2 screen)
{
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr || GetComponent<Canvas>() != nullptr)
    {
        return;  // a canvas always covers the screen
    }
    const LayoutNode parentNode = NodeOf(parent->GetObject());
    // FromScreen divides by this scale.
    if (parentNode.scale.x == 0.0f || parentNode.scale.y == 0.0f)
    {
        return;  // a parent scaled to nothing puts every point in the same place
    }
    const glm::vec2 wanted = parentNode.FromScreen(screen);
    // Only the difference is added, so anchors and pivot stay as they are. The gap is in the
    // parent's unscaled pixels: 30 pixels at factor 2 adds 15 units.
    anchoredPosition += (wanted - PivotPoint(parentNode, *this)) / parentNode.scaleFactor;
}

void Describe(Fields<RectTransform>& f)
{
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

static const ComponentType<RectTransform> RECT_TRANSFORM_COMPONENT("RectTransform");

}  // namespace ks
