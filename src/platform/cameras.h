// Virtual cameras: cameras switched by activating their objects, the brain
// that drives the main camera from the live one with eased blends, camera
// target groups framed as one, and the pure rules and maths behind them.
// docs/cameras.md is the guide; each header below is the manual of one
// concept.
#pragma once

#include "platform/cameras/camera_blend.h"
#include "platform/cameras/camera_brain.h"
#include "platform/cameras/camera_pose.h"
#include "platform/cameras/camera_target_group.h"
#include "platform/cameras/group_framing.h"
#include "platform/cameras/live_camera_rule.h"
#include "platform/cameras/virtual_camera.h"
