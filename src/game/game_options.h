// The player's choices from the pause screen: sound effects, music and
// vibration, each on or off. They live in the preference store under keys of
// their own, "SoundOn", "MusicOn" and "VibrationOn" (1 on, 0 off; on until
// the player turns them off), so a restart or the next run keeps them.
//
// Apply() hands them to the platform: the effects and music groups of the
// live audio system are muted or heard, and haptics turned off or on. The
// pause screen applies them as the game's scene starts and after every
// change. Like PlayerData nothing is cached: each read asks the store.
//
//     GameOptions::SetVibrationOn(false);
//     GameOptions::Apply();
#pragma once

namespace GameOptions
{

inline constexpr const char* SOUND_KEY = "SoundOn";
inline constexpr const char* MUSIC_KEY = "MusicOn";
inline constexpr const char* VIBRATION_KEY = "VibrationOn";

bool SoundOn();
void SetSoundOn(bool on);
bool MusicOn();
void SetMusicOn(bool on);
bool VibrationOn();
void SetVibrationOn(bool on);

void Apply();

}  // namespace GameOptions
