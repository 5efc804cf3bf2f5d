// The tweening library: values that move to an end value over time, eased,
// delayed, looped, sequenced, bound to the objects they move. docs/tween.md
// is the guide, with one example per operation.
#pragma once

#include "platform/tween/ease.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/interface_tweens.h"
#include "platform/tween/jump_driver.h"
#include "platform/tween/path_driver.h"
#include "platform/tween/rotation_driver.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/value_driver.h"
