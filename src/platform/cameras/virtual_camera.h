// VirtualCamera: one way of looking at the scene. Virtual cameras do not
// draw; the camera brain on the main camera (camera_brain.h) shows the live
// one: the highest priority among the active, the most recently activated
// winning a tie. So the game switches cameras by activating their objects,
// and the brain blends the main camera over to the new live one in the new
// camera's blendTime (eased in and out).
//
//     auto& arrest = arrestCamera.AddComponent<ks::VirtualCamera>();
//     arrest.priority = 20;
//     arrest.targetGroup = group;              // frames the thief and the cop
//     arrestCamera.SetActive(true);            // live from this frame on
//
// Where it stands, each frame, in this order of precedence:
// - with a target group that has weighted members: on its own forward axis
//   behind the group's centre, far enough for the members' radii to fit the
//   view (plus framingMargin), never nearer than minimumDistance; it keeps
//   its own rotation, so it looks at the centre;
// - with a follow target: at the target's position plus followOffset (world
//   axes); it looks at lookAt when set, else keeps its own rotation;
// - otherwise at its own transform, looking at lookAt when set.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/cameras/camera_pose.h"
#include "platform/cameras/camera_target_group.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace ks
{

class VirtualCamera : public Component
{
public:
    int priority = 10;
    float fieldOfView = DEFAULT_FIELD_OF_VIEW;
    // Seconds the main camera takes to blend over to this camera when it
    // goes live; 0 cuts.
    float blendTime = 1.0f;

    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f};
    Ref<Transform> lookAt;
    Ref<CameraTargetGroup> targetGroup;
    // Extra room around the group, in world units.
    float framingMargin = 1.0f;
    float minimumDistance = 2.0f;

    // Puts the camera at this world pose at once.
    void PlaceAt(const glm::vec3& position, const glm::quat& rotation);

    // Where the camera is now, for a screen of this aspect (width / height).
    CameraPose ComputePose(float aspect) const;

    // Grows with each activation of any virtual camera; 0 before the first.
    std::uint64_t ActivationOrder() const { return activationOrder; }

protected:
    void OnEnable() override;

private:
    std::uint64_t activationOrder = 0;
};

void Describe(Fields<VirtualCamera>& fields);

}  // namespace ks
