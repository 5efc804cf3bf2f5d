// CameraBrain: drives the main camera from the virtual cameras. It sits on
// the main camera's object; each frame it picks the live virtual camera
// (live_camera_rule.h), blends over to it when it changes (camera_blend.h),
// adds the shakes of the CameraShakers on the live camera and on its own
// object, and puts its own transform (and the camera's field of view) there.
//
//     mainCamera.AddComponent<ks::CameraBrain>();
//     runnerCamera.SetActive(true);   // the brain blends over to it
//
// Timing: the brain runs once a frame after every LateUpdate (a hook at the
// end of frame step 8), when figures, followers and tweens have all moved
// and nothing else moves before the frame is drawn. The first live camera
// is cut to; later changes blend. With no active virtual camera the main
// camera stays where it is.
#pragma once

#include "platform/cameras/camera_blend.h"
#include "platform/cameras/camera_pose.h"
#include "platform/cameras/live_camera_rule.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"

namespace ks
{

class CameraBrain : public Component
{
public:
    // Width / height of the view, for framing target groups, when the
    // brain's object has no Camera (whose own aspect, the screen's, is used).
    float aspect = 9.0f / 16.0f;

    // The live virtual camera as of the last frame; null when none.
    VirtualCamera* LiveCamera() const { return live.Get(); }
    bool IsBlending() const { return blend.Active(); }
    // The pose the main camera was given in the last frame, shake included.
    const CameraPose& ShownPose() const { return shown; }

    // Runs the brain's frame work now; the frame hook calls this.
    void Refresh(float deltaTime);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Scratch of each frame's pick, kept so that a frame allocates nothing.
    std::vector<VirtualCamera*> cameras;
    std::vector<LiveCandidate> candidates;
    Ref<VirtualCamera> live;
    bool hadLive = false;
    CameraBlend blend;
    CameraPose unshaken;
    CameraPose shown;
    FrameHookId hook;
};

void Describe(Fields<CameraBrain>& fields);

}  // namespace ks
