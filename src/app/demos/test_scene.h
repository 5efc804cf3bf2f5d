// The render test scene (`--demo render`): ground, a few lit boxes casting
// shadows, a translucent fan sweeping like a vision cone, a box the joystick
// (or WASD) moves, a label and a fill bar; and a walking figure with
// particle, camera and shake keys (animation_demo.h).
#pragma once

namespace app
{

void BuildRenderTestScene();

}  // namespace app
