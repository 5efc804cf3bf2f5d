#include "platform/haptics/haptics.h"

#include <algorithm>

namespace ks
{

namespace
{
HapticsBackend* current = nullptr;
bool enabled = true;

// The longest pulse passed on: a vibration is a jolt, and a bad value must
// not leave a phone buzzing.
constexpr float LONGEST_PULSE_SECONDS = 1.0f;

float Clamped(float value, float high)
{
    return value > 0.0f ? std::min(value, high) : 0.0f;  // NaN reads as 0
}
}  // namespace

HapticsBackend::HapticsBackend() : previous(current)
{
    current = this;
}

HapticsBackend::~HapticsBackend()
{
    if (current == this)
    {
        current = previous;
    }
}

HapticsBackend* HapticsBackend::Current()
{
    return current;
}

namespace Haptics
{

void Vibrate(const HapticPulse& pulse)
{
    if (!enabled || current == nullptr)
    {
        return;
    }
    const HapticPulse clamped{Clamped(pulse.seconds, LONGEST_PULSE_SECONDS),
                              Clamped(pulse.strength, 1.0f)};
    if (clamped.seconds > 0.0f && clamped.strength > 0.0f)
    {
        current->Vibrate(clamped);
    }
}

void SetEnabled(bool on)
{
    enabled = on;
}

bool Enabled()
{
    return enabled;
}

}  // namespace Haptics

}  // namespace ks
