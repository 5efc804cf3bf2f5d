// Joystick: the on-screen stick the thief walks by. A press inside the
// joystick's own rectangle (its object needs a RectTransform and a
// raycast-target Image, usually clear and covering the lower screen) puts the
// base under the thumb; dragging moves the handle up to `handleRange` canvas
// units from the base's centre; letting go puts both back where they rest.
//
//     glm::vec2 d = joystick.Direction();   // each axis -1..1, length at most 1
//
// While the pointer is not steering it, WASD and the arrow keys (diagonals
// are normalised) and then a gamepad's left stick give the direction: what
// the desktop player uses, and what the autoplay bot pushes through the
// same input path.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/input/input_system.h"
#include "platform/interface/rect_transform.h"

namespace ks
{

class Joystick : public Component
{
public:
    float handleRange = 110.0f;  // canvas units
    float deadZone = 0.0f;       // fraction of the range that still reads as centred
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    glm::vec2 Direction() const { return direction; }
    float Horizontal() const { return direction.x; }
    float Vertical() const { return direction.y; }
    bool Dragging() const { return dragging; }

    // The input step, driven by the InterfaceSystem, which walks the frame's
    // pointer edges in order: Press for a press that landed on the joystick,
    // Release for every release, then Process once to follow the pointer (or
    // the keys and the stick when no thumb is on it). A release and a new
    // press in one frame thus end the old drag and start the new one.
    void Press(glm::vec2 screen);
    void Release();
    void Process(const InputSystem& input);

private:
    void OnDisable() override;
    void KnowRest();
    void PlaceBase(glm::vec2 screen);
    void PlaceHandle(glm::vec2 offset);

    glm::vec2 direction{0.0f};
    glm::vec2 centre{0.0f};
    glm::vec2 restPosition{0.0f};  // the base's anchored position at rest
    bool restKnown = false;
    bool dragging = false;
};

// The stick's reading for a thumb at `thumb` over a base at `centre` whose
// handle travels `radius` pixels: each axis -1..1, length at most 1, zero
// inside the dead zone.
glm::vec2 JoystickDirection(glm::vec2 centre, glm::vec2 thumb, float radius, float deadZone);
// Keys and gamepad, for when no thumb is on the stick: keys win when any is
// held; the result never exceeds length 1.
glm::vec2 FallbackDirection(glm::vec2 keyboard, glm::vec2 gamepad);

}  // namespace ks
