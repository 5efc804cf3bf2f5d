// The engine core: scenes, scene objects, transforms, components, weak
// references, the frame loop, time, frame-stepped routines and the headless
// runner. docs/engine.md is the guide; each header below is the manual of
// one concept.
#pragma once

#include "platform/engine/application.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_phase.h"
#include "platform/engine/headless_runner.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_load.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
