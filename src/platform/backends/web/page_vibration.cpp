/*
 * Folds a pulse's strength into its length and passes the resulting milliseconds to
 * navigator.vibrate.
 */
#include "platform/backends/web/page_vibration.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off
EM_JS(void, ks_page_vibrate, (int ms), {
    if (typeof navigator.vibrate != "function" ||
        (navigator.userActivation && !navigator.userActivation.hasBeenActive))
    {
        return;
    }
    navigator.vibrate(ms);
});
// clang-format on

namespace ks
{

void PageVibration::Vibrate(const HapticPulse& pulse)
{
    // 0.1 s at strength 0.5 asks for 50 ms; at strength 0.1 it gives 10, raised to 15.
    const long ms = std::lround(pulse.seconds * pulse.strength * 1000.0f);
    ks_page_vibrate(static_cast<int>(std::max<long>(ms, SHORTEST_MS)));
}

}  // namespace ks
