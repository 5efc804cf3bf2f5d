// The projection maths of a camera, shared by the Camera component, the
// screen-position routine and the renderer. The world is left-handed with
// Y up; a camera looks along its own +Z. Screen points are pixels from the
// bottom-left corner of the viewport, and the z of a projected point is its
// depth in front of the camera (negative behind it).
//
//     glm::mat4 view = ks::ViewMatrix(position, rotation);
//     glm::mat4 proj = ks::PerspectiveMatrix(60.0f, 540.0f / 960.0f, 0.3f, 1000.0f);
//     glm::vec3 p = ks::WorldToScreenPoint(view, proj, {540, 960}, target);
//     ks::ScreenRay ray = ks::ScreenPointToRay(view, proj, {540, 960}, {p.x, p.y});
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ks
{

struct ScreenRay
{
    glm::vec3 origin{0.0f};                 // on the near plane
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// World to camera space for a camera at position with the given rotation
// (scale never applies to a camera).
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);
// Vertical field of view in degrees; aspect is width over height.
glm::mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);

glm::vec3 WorldToScreenPoint(const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec2& viewport, const glm::vec3& world);
// The ray from the camera's near plane through a screen point.
ScreenRay ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection,
                           const glm::vec2& viewport, const glm::vec2& screen);
// The world point at a screen point and a depth in front of the camera: the
// inverse of WorldToScreenPoint.
glm::vec3 ScreenToWorldPoint(const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec2& viewport, const glm::vec3& screen);

}  // namespace ks
