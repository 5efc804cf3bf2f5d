// CameraShaker: shakes the camera it sits on, a virtual camera or the main
// camera itself. The camera brain adds the shake on top of the pose it
// shows; the camera's own transform is never moved, so when the shake is
// over the view is exactly where it would have been without it.
//
//     shaker.Shake(settings.ShakeDuration, settings.ShakeAmplitude, settings.ShakeFrequrency);
//
// The shake runs in game time (it pauses with a time scale of 0), fades out
// and always ends after its duration (shake_motion.h has the shape). A
// shaker on a virtual camera shows only while that camera is live.
#pragma once

#include "platform/cameras/shake_motion.h"
#include "platform/engine/component.h"

namespace ks
{

class CameraShaker : public Component
{
public:
    void Shake(float duration, float amplitude, float frequency);
    void Stop() { motion.Stop(); }
    bool IsShaking() const { return motion.Active(); }
    // The offset to add now; at rest when not shaking.
    ShakeOffset Offset() const { return motion.Offset(); }

protected:
    void Update() override;
    void OnDisable() override { motion.Stop(); }

private:
    ShakeMotion motion;
};

}  // namespace ks
