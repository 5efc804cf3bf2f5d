// Input: the primary pointer (mouse button 0, the first touch), the keys and
// gamepad stick of the desktop, the on-screen joystick, and scripted input
// for tests and the bot. docs/input.md is the guide.
#pragma once

#include "platform/input/input_frame_step.h"
#include "platform/input/input_system.h"
#include "platform/input/joystick.h"
#include "platform/input/scripted_input.h"
