// What the test scene shows of animation, particles and cameras: a jointed
// figure walking a circle under its animation controller, two virtual
// cameras on the main camera's brain, and development keys: Space bursts
// sparks over the figure, C switches between the overview and the close
// camera (a blend), X shakes the view.
#pragma once

#include "platform/engine/scene_object.h"

namespace app
{

// main is the main camera's object; its pose becomes the overview camera's.
void AddAnimationDemo(ks::SceneObject& mainCamera);

}  // namespace app
