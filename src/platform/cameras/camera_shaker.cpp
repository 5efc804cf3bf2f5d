#include "platform/cameras/camera_shaker.h"

#include "platform/engine/time.h"

namespace ks
{

void CameraShaker::Shake(float duration, float amplitude, float frequency)
{
    motion.Shake(duration, amplitude, frequency);
}

void CameraShaker::Update()
{
    motion.Advance(Time::DeltaTime());
}

void Describe(Fields<CameraShaker>&)
{
    // Nothing authored: every shake brings its own duration, amplitude and
    // frequency.
}

}  // namespace ks
