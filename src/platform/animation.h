// Animation: jointed figures played by animation controllers (states with
// clips, bool parameters, transitions that cross-fade) and single clips
// played by clip players. docs/animation.md is the guide; each header below
// is the manual of one concept.
#pragma once

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_files.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_playback.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/joint_binding.h"
#include "platform/animation/pose.h"
