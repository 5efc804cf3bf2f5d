// Haptics: short vibrations for the game's big moments, carried out by a
// backend (a game controller's rumble on the desktop, the phone's vibration
// in the browser) or recorded headless. docs/input.md has the guide.
#pragma once

#include "platform/haptics/haptics.h"
