#include "platform/rendering/camera.h"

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
    for (Camera* camera : FindAllOfType<Camera>())
    {
        if (camera->isMain && camera->IsActiveAndEnabled())
        {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const
{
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
    return ScreenPointToRay(glm::vec2(screen));
}

ScreenRay Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    return ks::ScreenPointToRay(ViewMatrix(), ProjectionMatrix(), Screen::Size(), screen);
}

}  // namespace ks
