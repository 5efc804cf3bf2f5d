// InterfaceSystem: the interface's two steps in the frame. In the input step
// it finds what the primary pointer pressed, clicks buttons and feeds the
// joysticks; in the render step it turns every canvas of the loaded scenes
// into the frame's interface draws.
//
// Draw order: canvases by sorting order (then scene order); inside a canvas
// depth first in sibling order, so a later sibling draws over an earlier one
// and children over their parent. On one object the image draws before the
// label. Inactive objects and disabled components draw nothing.
//
//     ks::InterfaceSystem ui;
//     engine.AddFrameHook(ks::FramePhase::Input, [&](float) { input.Sample();
//     ui.ProcessInput(input); }); std::vector<ks::UiDraw> draws;
//     ks::InterfaceSystem::CollectDraws(draws);
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/rendering/render_frame.h"

namespace ks
{

class Joystick;

class InterfaceSystem
{
public:
    // Appends the draws of every canvas, in draw order.
    static void CollectDraws(std::vector<UiDraw>& out);
    // The object of the frontmost raycast-target image under a screen point,
    // or null.
    static SceneObject* HitTest(glm::vec2 screen);

    // Whether this frame's last press landed on a button: the interface took
    // it, so what reads the pointer for the world (the ride's steering)
    // leaves it alone. False in a frame without a press.
    static bool PressTakenByButton();

    // The input step: the frame's presses and releases in the order they
    // came (a press finds its target and may start a joystick's drag, a
    // release over the pressed button clicks it and ends the drags), then
    // every joystick follows the pointer.
    void ProcessInput(const InputSystem& input);

private:
    Ref<SceneObject> pressed;
    std::vector<Joystick*> joysticks;  // scratch of each frame's input
};

}  // namespace ks
