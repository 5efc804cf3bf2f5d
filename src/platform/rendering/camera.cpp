/*
 * Finds the main camera and combines a camera's transform, lens fields and the current screen size
 * into matrices and point conversions. Nothing is cached: each conversion rebuilds both matrices,
 * so a moved camera or resized screen counts from the next call. The maths is left to the free
 * functions of camera_math.
 */
#include "platform/rendering/camera.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/rendering/screen.h"

namespace ks
{

Camera* Camera::Main()
{
    if (Engine::Current() == nullptr)
    {
        return nullptr;
    }
    for (Camera* camera : Engine::Current()->AllOfType<Camera>())
    {
        // isMain starts out true, so with several cameras enabled the first one listed wins;
        // disabled ones are passed over.
        if (camera->isMain && camera->IsActiveAndEnabled())
        {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const
{
    // Width over height: 540 by 960 pixels gives 0.5625.
    const glm::vec2 size = Screen::Size();
    return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const
{
    return ks::ViewMatrix(GetTransform().Position(), GetTransform().Rotation());
}

glm::mat4 Camera::ProjectionMatrix() const
{
    return PerspectiveMatrix(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    return ks::WorldToScreenPoint(ViewMatrix(), ProjectionMatrix(), Screen::Size(), world);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    return ks::ScreenToWorldPoint(ViewMatrix(), ProjectionMatrix(), Screen::Size(), screen);
}

ScreenRay Camera::ScreenPointToRay(const glm::vec3& screen) const
{
    // The cast to vec2 picks the other overload; passing screen on unchanged would make this
    // method call itself without end.
    return ScreenPointToRay(glm::vec2(screen));
}

ScreenRay Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    return ks::ScreenPointToRay(ViewMatrix(), ProjectionMatrix(), Screen::Size(), screen);
}

void Describe(Fields<Camera>& f)
{
    f.Field("fieldOfView", &Camera::fieldOfView, {.min = 1.0, .max = 179.0})
        .Field("nearClipPlane", &Camera::nearClipPlane, {.min = 0.001})
        .Field("farClipPlane", &Camera::farClipPlane, {.min = 0.002})
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain);
}

static const ComponentType<Camera> CAMERA_COMPONENT("Camera");

}  // namespace ks
