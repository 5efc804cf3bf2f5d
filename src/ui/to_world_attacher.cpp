/*
 * Projects a followed world point through the camera and puts the element there: OnEnable caches
 * the camera, and LateUpdate chooses the point, adds the offset and writes the position.
 */
#include "ui/to_world_attacher.h"

#include "platform/engine/component_registry.h"
#include "platform/interface/rect_transform.h"
#include "platform/screen_position.h"

namespace UI
{

void ToWorldAttacher::OnEnable()
{
    // Looked up only on enabling, so a different main camera is picked up when the element is next
    // switched off and on.
    mainCamera = ks::Camera::Main();
}

void ToWorldAttacher::LateUpdate()
{
    glm::vec3 followed{0.0f};
    if (AttachedPosition)
    {
        followed = *AttachedPosition;
    }
    else if (AttachedTransform)
    {
        followed = AttachedTransform->Position();
    }
    else
    {
        return;
    }
    if (!mainCamera)
    {
        return;
    }
    // The offset is added before the projection, so it is in world units, not pixels.
    const glm::vec3 screen = ks::ScreenPosition(*mainCamera, followed + Offset);
    if (auto* rect = GetComponent<ks::RectTransform>())
    {
        // The rectangle takes only x and y; the plain Transform below also receives the projected
        // z.
        rect->SetPosition({screen.x, screen.y});
    }
    else
    {
        GetTransform().SetPosition(screen);
    }
}

void Describe(ks::Fields<ToWorldAttacher>& f)
{
    f.Field("AttachedPosition", &ToWorldAttacher::AttachedPosition);
    f.Field("AttachedTransform", &ToWorldAttacher::AttachedTransform);
    f.Field("Offset", &ToWorldAttacher::Offset);
}

namespace
{
const ks::ComponentType<ToWorldAttacher> TO_WORLD_ATTACHER_COMPONENT("ToWorldAttacher");
}

}  // namespace UI
