// Haptics: the short vibrations the game asks for at its big moments (a trap
// hit, the arrest, a completed theft). Game code calls ks::Haptics::Vibrate;
// the newest live backend carries it out: the desktop rumbles a game
// controller when one is plugged in (backends/sdl), the browser vibrates the
// phone, and headless a NullHaptics keeps what was asked so tests can check
// it. With no backend, or with vibration turned off (the player's choice,
// SetEnabled), nothing is passed on.
//
//     ks::NullHaptics haptics;                        // becomes the backend
//     ks::Haptics::Vibrate({.seconds = 0.3f, .strength = 1.0f});
//     EXPECT_EQ(haptics.Pulses().size(), 1u);
#pragma once

#include <vector>

namespace ks
{

struct HapticPulse
{
    float seconds = 0.1f;
    float strength = 1.0f;  // 0..1

    bool operator==(const HapticPulse&) const = default;
};

class HapticsBackend
{
public:
    HapticsBackend();
    virtual ~HapticsBackend();
    HapticsBackend(const HapticsBackend&) = delete;
    HapticsBackend& operator=(const HapticsBackend&) = delete;

    // The newest live backend, or null.
    static HapticsBackend* Current();

    // Durations and strengths arrive clamped: seconds to 0..1, strength to 0..1.
    virtual void Vibrate(const HapticPulse& pulse) = 0;

private:
    HapticsBackend* previous = nullptr;
};

// Keeps every pulse asked of it; vibrates nothing.
class NullHaptics : public HapticsBackend
{
public:
    void Vibrate(const HapticPulse& pulse) override { pulses.push_back(pulse); }
    const std::vector<HapticPulse>& Pulses() const { return pulses; }

private:
    std::vector<HapticPulse> pulses;
};

namespace Haptics
{
// Asks the current backend for a pulse, unless vibration is off.
void Vibrate(const HapticPulse& pulse);
// On until turned off; the game applies the player's stored choice at start.
void SetEnabled(bool enabled);
bool Enabled();
}  // namespace Haptics

}  // namespace ks
