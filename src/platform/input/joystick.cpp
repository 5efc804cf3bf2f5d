/*
 * Turns the thumb's place, or the keys and gamepad when no thumb steers, into a direction, and
 * moves the base and handle to match. Press fixes the centre that Process measures from until the
 * drag ends. The base's rest position is learned once, before the first move, and restored on
 * frames without a drag.
 */
#include "platform/input/joystick.h"

#include <glm/geometric.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

namespace ks
{

glm::vec2 JoystickDirection(glm::vec2 centre, glm::vec2 thumb, float radius, float deadZone)
{
    // Negated so that a not-a-number radius is turned away too, along with zero and negative ones.
    if (!(radius > 0.0f))
    {
        return glm::vec2(0.0f);
    }
    // With radius 100, a thumb 50 to the right reads (0.5, 0); one 200 to the right has length 2
    // and is cut to (1, 0).
    glm::vec2 d = (thumb - centre) / radius;
    const float length = glm::length(d);
    if (length > 1.0f)
    {
        d /= length;
    }
    // Values outside the dead zone are not rescaled: with a dead zone of 0.2 the reading jumps
    // from 0 to just over 0.2.
    return length <= deadZone ? glm::vec2(0.0f) : d;
}

glm::vec2 FallbackDirection(glm::vec2 keyboard, glm::vec2 gamepad)
{
    const glm::vec2 d = keyboard != glm::vec2(0.0f) ? keyboard : gamepad;
    const float length = glm::length(d);
    return length > 1.0f ? d / length : d;
}

void Joystick::KnowRest()
{
    if (!restKnown && background)
    {
        // Kept in canvas units, so the base still rests in its place after
        // the screen changes size.
        restPosition = background->anchoredPosition;
        restKnown = true;
    }
}

void Joystick::Press(glm::vec2 screen)
{
    // Must come before PlaceBase, or the place under the thumb would be learned as the rest
    // position.
    KnowRest();
    dragging = true;
    centre = screen;
    PlaceBase(centre);
}

void Joystick::Release()
{
    dragging = false;
}

void Joystick::Process(const InputSystem& input)
{
    const auto* area = GetComponent<RectTransform>();
    // Pointer positions are in pixels, so the range is converted: 110 units at a factor of 0.5 is
    // 55 pixels.
    const float pixels = handleRange * (area != nullptr ? area->ScaleFactor() : 1.0f);
    KnowRest();
    if (dragging && !input.PointerHeld())
    {
        // A finger let go of by something other than a release (there is none
        // now): nothing is steering any more.
        dragging = false;
    }
    if (dragging)
    {
        direction = JoystickDirection(centre, input.PointerPosition(), pixels, deadZone);
        PlaceHandle(direction * pixels);
        return;
    }
    direction = FallbackDirection(input.KeyboardDirection(), input.GamepadDirection());
    if (restKnown && background)
    {
        background->anchoredPosition = restPosition;
    }
    PlaceHandle(direction * pixels);
}

void Joystick::OnDisable()
{
    dragging = false;
    direction = glm::vec2(0.0f);
}

void Joystick::PlaceBase(glm::vec2 screen)
{
    if (background)
    {
        background->SetPosition(screen);
    }
}

void Joystick::PlaceHandle(glm::vec2 offset)
{
    if (handle && background)
    {
        handle->SetPosition(background->Position() + offset);
    }
}

void Describe(Fields<Joystick>& f)
{
    f.Field("handleRange", &Joystick::handleRange, {.min = 0.0})
        .Field("deadZone", &Joystick::deadZone, {.min = 0.0, .max = 1.0})
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

static const ComponentType<Joystick> JOYSTICK_COMPONENT("Joystick");

}  // namespace ks
