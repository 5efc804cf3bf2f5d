/*
 * Works out on each call where a camera stands and how it is turned, from its own transform, its
 * references and its tuning fields, without changing any of them. Each enabling stamps the camera
 * with a growing number, so that the latest activated can be told apart. The field description and
 * the static registration at the end let scenes name the component and set its fields.
 */
#include "platform/cameras/virtual_camera.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/math/rotation.h"

namespace ks
{

namespace
{
// Shared by every engine of the process: it only has to grow.
std::uint64_t lastActivation = 0;
}  // namespace

void VirtualCamera::PlaceAt(const glm::vec3& position, const glm::quat& rotation)
{
    GetTransform().SetPositionAndRotation(position, rotation);
}

void VirtualCamera::OnEnable()
{
    // Incremented before use, so 0 stays free for a camera never enabled; enabling again takes a
    // fresh number.
    activationOrder = ++lastActivation;
}

CameraPose VirtualCamera::ComputePose(float aspect) const
{
    const Transform& own = GetTransform();
    CameraPose pose{
        .position = own.Position(), .rotation = own.Rotation(), .fieldOfView = fieldOfView};

    if (const CameraTargetGroup* group = targetGroup.Get())
    {
        const GroupBounds bounds = group->Bounds();
        if (bounds.valid)
        {
            const float fit =
                FramingDistance(bounds.radius + std::max(framingMargin, 0.0f), fieldOfView, aspect);
            // The minimum applies after the fit: a fit of 1.5 with a minimumDistance of 2 gives 2.
            const float distance = std::max(fit, minimumDistance);
            pose.position = bounds.centre - (pose.rotation * WORLD_FORWARD) * distance;
            return pose;
        }
    }
    if (const Transform* target = follow.Get())
    {
        pose.position = target->Position() + followOffset;
    }
    if (const Transform* target = lookAt.Get())
    {
        const glm::vec3 toward = target->Position() - pose.position;
        // Measured from the followed position, so follow must come first. A target exactly there
        // gives no direction, and the rotation stays.
        if (glm::dot(toward, toward) > 0.0f)
        {
            pose.rotation = LookRotation(toward);
        }
    }
    return pose;
}

void Describe(Fields<VirtualCamera>& fields)
{
    fields.Field("priority", &VirtualCamera::priority)
        .Field("fieldOfView", &VirtualCamera::fieldOfView, {.min = 1, .max = 179})
        .Field("blendTime", &VirtualCamera::blendTime, {.min = 0, .max = 60})
        .Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("targetGroup", &VirtualCamera::targetGroup)
        .Field("framingMargin", &VirtualCamera::framingMargin, {.min = 0})
        .Field("minimumDistance", &VirtualCamera::minimumDistance, {.min = 0});
}

static const ComponentType<VirtualCamera> VIRTUAL_CAMERA_COMPONENT("VirtualCamera");

}  // namespace ks
