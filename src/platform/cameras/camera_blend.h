// CameraBlend: the move of the main camera from one pose to the live
// camera's over an authored time, eased in and out. The blend starts from a
// snapshot of where the main camera was when the live camera changed (so a
// change in the middle of a blend carries on from where the camera is) and
// ends on the new live camera's current pose, which may itself be moving.
//
//     ks::CameraBlend blend;
//     blend.Start(mainCameraPose, 1.5f);
//     ...each frame:
//     blend.Advance(deltaTime);
//     CameraPose shown = blend.Apply(liveCamera.Pose());
#pragma once

#include "platform/cameras/camera_pose.h"

namespace ks
{

class CameraBlend
{
public:
    // A duration of 0 or less (or not a number) makes the next Apply land
    // straight on the target: a cut.
    void Start(const CameraPose& from, float duration);
    void Cancel() { active = false; }
    // Game time; a negative or NaN step counts as 0.
    void Advance(float deltaTime);

    bool Active() const { return active; }
    // Linear progress through the blend's time, 0..1 (1 once it is over).
    float Progress() const;
    // The shown pose: from blended toward target by the eased progress.
    // Once the blend is over this is target itself.
    CameraPose Apply(const CameraPose& target) const;

private:
    CameraPose from;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool active = false;
};

}  // namespace ks
