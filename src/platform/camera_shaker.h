// The camera shaker: shakes for a duration with an amplitude and a
// frequency, in game time, and returns the camera exactly to rest.
// docs/cameras.md is the guide.
#pragma once

#include "platform/cameras/camera_shaker.h"
#include "platform/cameras/shake_motion.h"
