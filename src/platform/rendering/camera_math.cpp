#include "platform/rendering/camera_math.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace ks
{

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation)
{
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(cameraToWorld);
}

glm::mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    // Camera space keeps the world's handedness (+Z ahead), so the left-handed
    // projection maps it straight onto GL's clip space.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

glm::vec3 WorldToScreenPoint(const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec2& viewport, const glm::vec3& world)
{
    const glm::vec4 eye = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * eye;
    const float w = clip.w != 0.0f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y, eye.z};
}

glm::vec3 ScreenToWorldPoint(const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec2& viewport, const glm::vec3& screen)
{
    // Back through the projection at depth z: x and y scale with depth, so the
    // camera-space point is the unit-depth point scaled by z.
    const glm::vec2 ndc = glm::vec2(screen) / viewport * 2.0f - 1.0f;
    const glm::vec2 unitDepth{ndc.x / projection[0][0], ndc.y / projection[1][1]};
    const glm::vec4 eye{unitDepth * screen.z, screen.z, 1.0f};
    return glm::vec3(glm::inverse(view) * eye);
}

ScreenRay ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection,
                           const glm::vec2& viewport, const glm::vec2& screen)
{
    // The near plane distance sits in the projection: for perspectiveLH_NO,
    // m[3][2] = -2 f n / (f - n) and m[2][2] = (f + n) / (f - n).
    const float a = projection[2][2];
    const float b = projection[3][2];
    const float nearPlane = b / (-1.0f - a);
    const glm::vec3 nearPoint = ScreenToWorldPoint(view, projection, viewport, {screen, nearPlane});
    const glm::vec3 farPoint =
        ScreenToWorldPoint(view, projection, viewport, {screen, nearPlane * 2.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace ks
