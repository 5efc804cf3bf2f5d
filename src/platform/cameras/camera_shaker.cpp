/*
 * Advances the shake motion by game time in Update, so the offset the brain reads afterwards
 * belongs to the current frame.
 */
#include "platform/cameras/camera_shaker.h"

#include "platform/engine/component_registry.h"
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

static const ComponentType<CameraShaker> CAMERA_SHAKER_COMPONENT("CameraShaker");

}  // namespace ks
