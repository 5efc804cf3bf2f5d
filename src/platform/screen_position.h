// The screen-position routine the world-anchored widgets use: a world point
// seen through a given camera, as a screen point in pixels from the screen's
// bottom-left corner, with z the depth in front of the camera (negative for a
// point behind it).
//
//     glm::vec3 p = ks::ScreenPosition(*ks::Camera::Main(), bicycle.Position() + lift);
//     if (p.z > 0) { marker.SetPosition({p.x, p.y}); }
#pragma once

#include <glm/vec3.hpp>

#include "platform/rendering/camera.h"

namespace ks
{

inline glm::vec3 ScreenPosition(const Camera& camera, const glm::vec3& world)
{
    return camera.WorldToScreenPoint(world);
}

}  // namespace ks
