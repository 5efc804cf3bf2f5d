// PageVibration: the game's vibrations in the browser, through the phone's
// navigator.vibrate. A phone's motor has one strength, so a weaker pulse is
// a shorter one (its length times its strength, 15 ms at least). Where the
// browser cannot vibrate (a desktop browser, an iPhone) nothing happens,
// and nothing is asked before the player's first touch or key on the page,
// which the browser would refuse. Like every haptics backend it becomes
// ks::Haptics' while it lives, and the player's vibration toggle
// (Haptics::SetEnabled) stops pulses before they reach it.
//
//     ks::PageVibration vibration;   // lives as long as the page
#pragma once

#include "platform/haptics/haptics.h"

namespace ks
{

class PageVibration final : public HapticsBackend
{
public:
    // The shortest pulse asked of the phone: shorter ones are not felt.
    static constexpr int SHORTEST_MS = 15;

    void Vibrate(const HapticPulse& pulse) override;
};

}  // namespace ks
