/*
 * Keeps three on/off switches as integers in the preference store and passes them to audio and
 * haptics on request. The setters only write, so a change takes effect once Apply() runs.
 */
#include "game/game_options.h"

#include "platform/audio/audio_system.h"
#include "platform/haptics/haptics.h"
#include "platform/storage/preference_store.h"

namespace GameOptions
{
namespace
{

// Anything but 0 reads as on: a store edited by hand stays playable.
bool Read(const char* key)
{
    return ks::PreferenceStore::Current().ReadInt(key, 1) != 0;
}

void Write(const char* key, bool on)
{
    ks::PreferenceStore::Current().WriteInt(key, on ? 1 : 0);
}

}  // namespace

bool SoundOn()
{
    return Read(SOUND_KEY);
}
void SetSoundOn(bool on)
{
    Write(SOUND_KEY, on);
}

bool MusicOn()
{
    return Read(MUSIC_KEY);
}
void SetMusicOn(bool on)
{
    Write(MUSIC_KEY, on);
}

bool VibrationOn()
{
    return Read(VIBRATION_KEY);
}
void SetVibrationOn(bool on)
{
    Write(VIBRATION_KEY, on);
}

void Apply()
{
    if (ks::AudioSystem* audio = ks::AudioSystem::Current())
    {
        // The store holds "on" but the group takes "muted", hence the negation: a stored 0 makes
        // SoundOn() false and mutes Effects.
        audio->SetGroupMuted(ks::SoundGroup::Effects, !SoundOn());
        audio->SetGroupMuted(ks::SoundGroup::Music, !MusicOn());
    }
    ks::Haptics::SetEnabled(VibrationOn());
}

}  // namespace GameOptions
