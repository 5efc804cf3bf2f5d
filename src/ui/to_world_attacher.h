// ToWorldAttacher: keeps an interface element on screen over a point of the
// world: a fixed point, or a moving transform, plus a world-space offset. It
// re-places the element every frame after all per-frame updates (LateUpdate),
// through the scene's main camera.
//
//     attacher.AttachedTransform = bicycle.GetTransform();
//     attacher.Offset = {0, 2.5f, 0};           // over the saddle
//     attacher.AttachedPosition = pickupPoint;  // a fixed point wins while set
//
// The element belongs on a screen-space canvas: its RectTransform's position
// is set to the projected screen point (an object without one has its
// Transform moved there instead). With neither a point nor a live transform
// it stays where it is; a point behind the camera is projected as it comes.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/rendering/camera.h"

namespace UI
{

class ToWorldAttacher : public ks::Component
{
public:
    // Read and written by their users; start empty, null and zero.
    std::optional<glm::vec3> AttachedPosition;
    ks::Ref<ks::Transform> AttachedTransform;
    glm::vec3 Offset{0.0f};

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    ks::Ref<ks::Camera> mainCamera;
};

void Describe(ks::Fields<ToWorldAttacher>& f);

}  // namespace UI
