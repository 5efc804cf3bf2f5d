/*
 * Turns three game moments into one vibration each, built from a seconds and strength pair. The
 * pair is read from GameSettings on every call, so no state is kept here.
 */
#include "game/game_haptics.h"

#include "game/game_settings.h"
#include "platform/haptics/haptics.h"

namespace GameHaptics
{

void TrapHit()
{
    const HapticsSettings& s = GameSettings::Instance().HapticsSettings;
    ks::Haptics::Vibrate({s.TrapHitSeconds, s.TrapHitStrength});
}

void Arrest()
{
    const HapticsSettings& s = GameSettings::Instance().HapticsSettings;
    ks::Haptics::Vibrate({s.ArrestSeconds, s.ArrestStrength});
}

void TheftComplete()
{
    const HapticsSettings& s = GameSettings::Instance().HapticsSettings;
    ks::Haptics::Vibrate({s.TheftSeconds, s.TheftStrength});
}

}  // namespace GameHaptics
