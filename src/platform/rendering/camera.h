// Camera: where the world is seen from. It looks along its transform's
// forward (+Z) and draws into the whole screen (ks::Screen). The scene's main
// camera is the first enabled Camera marked `isMain` in scene order.
//
//     ks::Camera* cam = ks::Camera::Main();
//     glm::vec3 p = cam->WorldToScreenPoint(bike.Position());  // pixels, z = depth
//     ks::ScreenRay ray = cam->ScreenPointToRay(ks::Pointer::Position());
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/rendering/camera_math.h"

namespace ks
{

class Camera : public Component
{
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool isMain = true;

    // The main camera of the loaded scenes, or null.
    static Camera* Main();

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // Screen pixels from the bottom-left; z is the depth in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // A screen point and a depth in front of the camera back to the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through a screen point (its z is ignored).
    ScreenRay ScreenPointToRay(const glm::vec3& screen) const;
    ScreenRay ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace ks
