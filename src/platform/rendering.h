// Rendering: meshes built at run time and the built-in shapes, mesh filters,
// renderers with materials and property blocks, colours set by material name,
// static geometry merged into a few meshes,
// the directional light with the sky and fog, the cameras with their
// projections, particle effects, and the render step that hands each frame to
// a backend. docs/rendering.md is the guide.
#pragma once

#include "platform/particles/particle_effect.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/camera_math.h"
#include "platform/rendering/light.h"
#include "platform/rendering/material.h"
#include "platform/rendering/material_colors.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/primitives.h"
#include "platform/rendering/render_backend.h"
#include "platform/rendering/render_frame.h"
#include "platform/rendering/scene_renderer.h"
#include "platform/rendering/screen.h"
#include "platform/rendering/static_geometry.h"
