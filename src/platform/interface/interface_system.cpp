/*
 * Walks the active canvases from back to front, for drawing as well as for hit testing, so both
 * share one layout and one order. ProcessInput replays the pointer edges the last Sample() left: a
 * press remembers the object it hit, and a release clicks that object's button if it ends there
 * too. The remembered object outlives the frame, since press and release usually fall in different
 * ones. Joysticks get the same edges, then one Process each.
 */
#include "platform/interface/interface_system.h"

#include <algorithm>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/input/joystick.h"
#include "platform/interface/button.h"
#include "platform/interface/canvas.h"
#include "platform/interface/canvas_group.h"
#include "platform/interface/image.h"
#include "platform/interface/layout.h"
#include "platform/interface/text.h"
#include "platform/rendering/screen.h"

namespace ks
{

namespace
{

// What a visitor learns about one object, with the alpha and raycast setting already including the
// object's own groups. The node is a local of the walk, so the references must not be kept after
// the call.
struct Visit
{
    const SceneObject& object;
    const LayoutNode& node;
    float alpha;
    bool raycasts;
};

// Visits an object before its children, which puts children in front. Alpha and raycasts are
// passed by value, so a group affects its own object and the branch below but not its siblings: a
// group of 0.5 inside another of 0.5 draws at 0.25. An inactive object ends the walk for its whole
// branch.
void WalkObject(const SceneObject& object, const LayoutNode& parent, float alpha, bool raycasts,
                bool isCanvas, const std::function<void(const Visit&)>& visit)
{
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed())
    {
        return;
    }
    // For a canvas the caller passes the canvas's own node, which is used as it is; its
    // RectTransform and local scale play no part.
    const LayoutNode node = isCanvas ? parent
                                     : ChildNode(parent, object.GetComponent<RectTransform>(),
                                                 object.GetTransform().LocalScale());
    object.VisitComponents<CanvasGroup>(
        [&](const CanvasGroup& group)
        {
            if (group.IsActiveAndEnabled())
            {
                alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
                raycasts = raycasts && group.blocksRaycasts;
            }
        });
    visit({object, node, alpha, raycasts});
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    {
        const SceneObject& child = transform.GetChild(i).GetObject();
        // A nested canvas is left to WalkInterface, which has it in its own list; descending here
        // as well would visit it twice.
        if (child.GetComponent<Canvas>() == nullptr)
        {
            WalkObject(child, node, alpha, raycasts, false, visit);
        }
    }
}

// Every top-level canvas in draw order; a canvas inside another is laid out
// as its own screen-covering layer.
void WalkInterface(const std::function<void(const Visit&)>& visit)
{
    if (Engine::Current() == nullptr)
    {
        return;
    }
    // Kept from walk to walk, so a frame allocates nothing; the walks never
    // nest (their visitors only read).
    static std::vector<const Canvas*> canvases;
    canvases.clear();
    for (const Canvas* canvas : Engine::Current()->AllOfType<Canvas>())
    {
        if (canvas->IsActiveAndEnabled())
        {
            canvases.push_back(canvas);
        }
    }
    // Stable by sorting order, in place: a handful of canvases, and
    // std::stable_sort would take a buffer from the heap each time.
    for (std::size_t i = 1; i < canvases.size(); ++i)
    {
        const Canvas* moving = canvases[i];
        std::size_t at = i;
        // The strict comparison keeps equal orders in the sequence they were found: orders 2, 1, 1
        // become 1, 1, 2 with the two 1s unswapped.
        for (; at > 0 && moving->sortingOrder < canvases[at - 1]->sortingOrder; --at)
        {
            canvases[at] = canvases[at - 1];
        }
        canvases[at] = moving;
    }
    const glm::vec2 screen = Screen::Size();
    for (const Canvas* canvas : canvases)
    {
        WalkObject(canvas->GetObject(), CanvasNode(screen, canvas->ScaleFactor()), 1.0f, true, true,
                   visit);
    }
}

// Set by the newest input step; the pointer's frame is one for everyone.
bool pressTakenByButton = false;

// An object counts as under itself. Null is under nothing, so a press or release over empty space
// matches no joystick or button.
bool IsUnder(const SceneObject* object, const SceneObject& ancestor)
{
    return object != nullptr &&
           (object == &ancestor || object->GetTransform().IsChildOf(ancestor.GetTransform()));
}

}  // namespace

void InterfaceSystem::CollectDraws(std::vector<UiDraw>& out)
{
    WalkInterface(
        [&](const Visit& v)
        {
            const ScreenRect rect = v.node.ScreenBounds();
            // Lengths such as corner radii and font sizes take the smaller axis scale, without its
            // sign, so they stay positive when mirrored. At a scale factor of 0.5 and a scale of
            // (2, -1) the unit is 0.5, and a radius of 16 becomes 8 pixels.
            const float unit =
                v.node.scaleFactor * std::min(std::abs(v.node.scale.x), std::abs(v.node.scale.y));
            if (const Image* image = v.object.GetComponent<Image>();
                image != nullptr && image->IsActiveAndEnabled())
            {
                UiQuad quad;
                quad.min = rect.min;
                quad.max = rect.max;
                quad.color = image->color;
                quad.color.a *= v.alpha;
                quad.shape = image->shape;
                quad.cornerRadius = image->cornerRadius * unit;
                quad.ringThickness = image->ringThickness * unit;
                quad.fill = image->fillMethod;
                quad.fillAmount = image->FillAmount();
                quad.fillReversed = image->fillReversed;
                out.emplace_back(quad);
            }
            // Added after the image, so a label on the same object lies over it.
            if (const Text* text = v.object.GetComponent<Text>();
                text != nullptr && text->IsActiveAndEnabled())
            {
                UiText label;
                label.text = text->text;
                label.min = rect.min;
                label.max = rect.max;
                label.size = text->fontSize * unit;
                label.color = text->color;
                label.color.a *= v.alpha;
                label.horizontal = text->horizontal;
                label.vertical = text->vertical;
                label.outlineWidth = text->outlineWidth * unit;
                label.outlineColor = text->outlineColor;
                label.outlineColor.a *= v.alpha;
                out.emplace_back(label);
            }
        });
}

// Returns the frontmost raycast target at the point, or null. Alpha is not looked at, so a fully
// transparent image still takes the press; the whole bounds count, whatever the image's shape or
// fill.
SceneObject* InterfaceSystem::HitTest(glm::vec2 screen)
{
    const SceneObject* hit = nullptr;
    WalkInterface(
        [&](const Visit& v)
        {
            const Image* image = v.object.GetComponent<Image>();
            if (v.raycasts && image != nullptr && image->IsActiveAndEnabled() &&
                image->raycastTarget && v.node.ScreenBounds().Contains(screen))
            {
                hit = &v.object;  // later draws are in front, so the last one wins
            }
        });
    return const_cast<SceneObject*>(hit);
}

bool InterfaceSystem::PressTakenByButton()
{
    return pressTakenByButton;
}

void InterfaceSystem::ProcessInput(const InputSystem& input)
{
    // Cleared before the early return, so an answer from an earlier frame never lingers. With
    // several presses in one frame the last one decides.
    pressTakenByButton = false;
    if (Engine::Current() == nullptr)
    {
        return;
    }
    // A copy, kept from frame to frame: a joystick's handlers may change the
    // scenes.
    FindAllOfType(joysticks);
    std::erase_if(joysticks, [](const Joystick* j) { return !j->IsActiveAndEnabled(); });
    // In the order they happened, so that a finger that lifts and comes down
    // again inside one frame first finishes what it held.
    for (const InputSystem::PointerEdge& edge : input.PointerEdges())
    {
        if (edge.press)
        {
            // Replaces what an earlier press left, with null when nothing was hit.
            pressed = HitTest(edge.position);
            pressTakenByButton = pressed && pressed->GetComponentInParent<Button>() != nullptr;
            for (Joystick* joystick : joysticks)
            {
                // Only the frontmost object is tested, so an image over the joystick that is not
                // its child keeps the press from it.
                if (IsUnder(pressed.Get(), joystick->GetObject()))
                {
                    joystick->Press(edge.position);
                }
            }
            continue;
        }
        // Joysticks are released whatever the press had hit, even when it hit nothing.
        for (Joystick* joystick : joysticks)
        {
            joystick->Release();
        }
        if (pressed)
        {
            // Tested afresh at the release position: pressing a button's label and letting go on
            // its background still clicks, while sliding off the button does not.
            SceneObject* releaseTarget = HitTest(edge.position);
            if (Button* button = pressed->GetComponentInParent<Button>();
                button != nullptr && IsUnder(releaseTarget, button->GetObject()))
            {
                button->Click();
            }
            // Forgotten whether or not it clicked, so one press gives at most one click.
            pressed = nullptr;
        }
    }
    for (Joystick* joystick : joysticks)
    {
        // Asked again because a click handler above may have switched the joystick off since the
        // list was filtered.
        if (joystick->IsActiveAndEnabled())
        {
            joystick->Process(input);
        }
    }
}

}  // namespace ks
