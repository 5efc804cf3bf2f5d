// Collision: colliders, layers, ray casts, sphere overlaps, trigger contacts
// and the character controller. See docs/physics.md.
#pragma once

#include "platform/physics/bounding_tree.h"
#include "platform/physics/layers.h"
#include "platform/physics/overlap_tests.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_tests.h"
#include "platform/physics/shapes.h"
