// GameHaptics: the vibrations of the game's big moments, as tuned in
// GameSettings' HapticsSettings. The flows call them where the moment
// happens; ks::Haptics passes them on unless the player turned vibration
// off on the pause screen.
//
//     GameHaptics::TrapHit();   // the trapped jump begins
#pragma once

namespace GameHaptics
{

// A trap hit throws the rider (the trapped jump begins).
void TrapHit();
// The policeman reaches the thief and the scuffle starts.
void Arrest();
// The steal bar filled: the bicycle is the thief's.
void TheftComplete();

}  // namespace GameHaptics
