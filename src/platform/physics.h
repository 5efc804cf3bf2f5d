// Collision: colliders, layers, ray casts, ray fans, sphere overlaps, trigger
// contacts and the character controller. docs/physics.md is the guide; each
// header below is the manual of one concept.
#pragma once

#include "platform/physics/bounding_tree.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/overlap_tests.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_tests.h"
#include "platform/physics/shape_colliders.h"
#include "platform/physics/shapes.h"
