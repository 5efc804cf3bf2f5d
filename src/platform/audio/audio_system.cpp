/*
 * Decides which sounds play in a fixed array of voice slots and passes the result to a backend.
 * Play uploads the sound if needed, picks a slot and stamps it with a fresh generation; the
 * returned handle carries slot and generation, and works while both still match. Changes to
 * position, pitch, gain or group level mark a voice dirty, and the per-frame Advance sends them
 * on, so several changes in one frame cost one backend update. The frame hook first follows the
 * engine's pause and then advances. The backend must outlive the system, whose destructor still
 * stops voices through it.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cassert>
#include <glm/geometric.hpp>

#include "platform/engine/transform.h"
#include "platform/rendering/camera.h"

namespace ks
{

namespace
{

// In order of construction, so the last entry is the current system.
std::vector<AudioSystem*>& LiveSystems()
{
    static std::vector<AudioSystem*> live;
    return live;
}

// Shared by every audio system of the process, so a handle from a system
// that is gone never matches a voice of a later one.
std::uint64_t NextGeneration()
{
    // Starts at 1 because generation 0 marks a free slot and an empty handle.
    static std::uint64_t next = 1;
    return next++;
}

std::size_t GroupIndex(SoundGroup group) { return group == SoundGroup::Music ? 1 : 0; }

}  // namespace

bool Voice::Playing() const
{
    const AudioSystem* system = AudioSystem::Current();
    return system != nullptr && system->Find(*this) != nullptr;
}

void Voice::Stop()
{
    // Find comes first so that an old handle cannot stop another sound that has since taken its
    // slot.
    if (AudioSystem* system = AudioSystem::Current(); system != nullptr && system->Find(*this))
    {
        system->StopSlot(slot);
    }
}

void Voice::SetPosition(const glm::vec3& position)
{
    if (AudioSystem* system = AudioSystem::Current())
    {
        // An unchanged position leaves the voice clean, so calling this each frame for something
        // standing still sends nothing to the backend.
        if (auto* state = system->Find(*this); state != nullptr && state->play.position != position)
        {
            state->play.position = position;
            state->dirty = true;
        }
    }
}

void Voice::SetPitch(float pitch)
{
    if (AudioSystem* system = AudioSystem::Current())
    {
        if (auto* state = system->Find(*this); state != nullptr && state->play.pitch != pitch)
        {
            // The floor keeps the cursor moving, so a voice that does not loop still ends: at
            // pitch 0 a 1 second sound is played out after 100 seconds.
            state->play.pitch = std::max(pitch, 0.01f);
            state->dirty = true;
        }
    }
}

void Voice::SetGain(float gain)
{
    if (AudioSystem* system = AudioSystem::Current())
    {
        if (auto* state = system->Find(*this); state != nullptr && state->play.gain != gain)
        {
            state->play.gain = std::max(gain, 0.0f);
            state->dirty = true;
        }
    }
}

AudioSystem::AudioSystem(Engine& owner, AudioBackend& output, const AudioDesc& options)
    : engine(&owner), backend(output), desc(options)
{
    assert(desc.voiceCount > 0 && "an audio system needs at least one voice");
    voices.resize(static_cast<std::size_t>(desc.voiceCount));
    buffers.reserve(64);
    // The hook's callback owns the link and the system keeps a plain pointer to it. The callback
    // goes through the link, not a captured this, so each side can find out that the other has
    // gone.
    auto owned = std::make_shared<HookLink>();
    owned->owner = this;
    link = owned.get();
    hook = owner.AddFrameHook(FramePhase::Render,
                              [link = std::move(owned), &owner](float)
                               {
                                   if (link->owner != nullptr)
                                   {
                                       // Before Advance, so that voices are already held in the
                                       // frame where the engine pauses and their cursors do not
                                       // move in it.
                                       link->owner->FollowEnginePause(owner.Paused());
                                       link->owner->Advance(owner.GetTime().unscaledDeltaTime);
                                   }
                               });
    LiveSystems().push_back(this);
}

AudioSystem::~AudioSystem()
{
    for (int slot = 0; slot < static_cast<int>(voices.size()); ++slot)
    {
        if (voices[static_cast<std::size_t>(slot)].generation != 0)
        {
            StopSlot(slot);
        }
    }
    if (link != nullptr)
    {
        // Cleared before the hook is removed: a link destroyed with its owner still set would take
        // it that the engine is going and write into this system.
        link->owner = nullptr;
    }
    // Null when the engine went first; its hooks went with it and there is nothing to remove.
    if (engine != nullptr)
    {
        engine->RemoveFrameHook(hook);
    }
    auto& live = LiveSystems();
    // Searched for rather than popped, as systems may end in any order; the newest one left
    // becomes current.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

AudioSystem::HookLink::~HookLink()
{
    // An owner still set here means the hook is being destroyed before the system, so the system
    // must forget both the engine and this link.
    if (owner != nullptr)
    {
        owner->engine = nullptr;
        owner->link = nullptr;
    }
}

AudioSystem* AudioSystem::Current()
{
    const auto& live = LiveSystems();
    return live.empty() ? nullptr : live.back();
}

Voice AudioSystem::Play(const Sound& sound, const PlayDesc& play)
{
    // Fetched before a slot is chosen, so a sound that cannot be uploaded does not cost another
    // voice its place.
    const std::uint32_t buffer = BufferOf(sound);
    if (buffer == 0)
    {
        return {};
    }
    const int slot = ChooseSlot();
    VoiceState& voice = voices[static_cast<std::size_t>(slot)];
    if (voice.generation != 0)
    {
        // Ends the old voice first, so the backend hears a Stop before the new Play on the same
        // slot.
        StopSlot(slot);
    }
    // The fields not named here start afresh: cursor at 0, not dirty, and not held, which is what
    // lets a sound started during a pause run.
    voice = VoiceState{.generation = NextGeneration(),
                       .length = sound.Length(),
                       .looping = sound.desc.looping,
                       .positional = sound.desc.positional,
                       .group = sound.desc.group,
                       .play = play,
                       .order = nextOrder++};
    // The same floors as in SetPitch and SetGain, applied before the backend sees the values.
    voice.play.pitch = std::max(voice.play.pitch, 0.01f);
    voice.play.gain = std::max(voice.play.gain, 0.0f);
    backend.Play(slot, buffer, ParamsOf(voice));
    return Voice(slot, voice.generation);
}

void AudioSystem::SetGroupVolume(SoundGroup group, float volume)
{
    groupVolume[GroupIndex(group)] = std::clamp(volume, 0.0f, 1.0f);
    for (VoiceState& voice : voices)
    {
        // The or keeps a change that is already waiting; free slots are left alone.
        voice.dirty = voice.dirty || (voice.generation != 0 && voice.group == group);
    }
}

float AudioSystem::GroupVolume(SoundGroup group) const { return groupVolume[GroupIndex(group)]; }

void AudioSystem::SetGroupMuted(SoundGroup group, bool muted)
{
    // The volume is not touched; ParamsOf turns the mute into gain 0, so unmuting brings the old
    // level back.
    groupMuted[GroupIndex(group)] = muted;
    for (VoiceState& voice : voices)
    {
        voice.dirty = voice.dirty || (voice.generation != 0 && voice.group == group);
    }
}

bool AudioSystem::GroupMuted(SoundGroup group) const { return groupMuted[GroupIndex(group)]; }

void AudioSystem::Pause()
{
    // A second Pause must not reach the loop below, or it would also hold the voices started since
    // the first.
    if (paused)
    {
        return;
    }
    paused = true;
    for (VoiceState& voice : voices)
    {
        voice.held = voice.generation != 0;
    }
    backend.SetPaused(true);
}

void AudioSystem::Resume()
{
    if (!paused)
    {
        return;
    }
    paused = false;
    for (VoiceState& voice : voices)
    {
        voice.held = false;
    }
    backend.SetPaused(false);
}

void AudioSystem::FollowEnginePause(bool enginePaused)
{
    // Only the engine's changes: a Pause() asked of the mixer itself while
    // the game plays is not undone.
    if (enginePaused == engineWasPaused)
    {
        return;
    }
    engineWasPaused = enginePaused;
    enginePaused ? Pause() : Resume();
}

int AudioSystem::PlayingVoices() const
{
    return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                          [](const VoiceState& v) { return v.generation != 0; }));
}

void AudioSystem::Advance(float unscaledDeltaTime)
{
    // Without a main camera the listener keeps its last pose.
    if (const Camera* camera = Camera::Main())
    {
        const Transform& pose = camera->GetTransform();
        listener = {.position = pose.Position(), .forward = pose.Forward(), .up = pose.Up()};
    }
    backend.SetListener(listener);
    for (int slot = 0; slot < static_cast<int>(voices.size()); ++slot)
    {
        VoiceState& voice = voices[static_cast<std::size_t>(slot)];
        // A held voice is skipped whole: its cursor stands still, and a change made to it stays
        // dirty until the first Advance after Resume.
        if (voice.generation == 0 || voice.held)
        {
            continue;
        }
        // In seconds of the sound, not of the frame: at pitch 2, half a second of frame time moves
        // it by one second.
        voice.cursor += unscaledDeltaTime * voice.play.pitch;
        if (voice.looping)
        {
            // Wrapping keeps the cursor small however long the loop runs: 2.1 in a 2 second sound
            // becomes 0.1. An empty sound is kept at 0, since fmod by zero gives NaN.
            voice.cursor = voice.length > 0.0f ? std::fmod(voice.cursor, voice.length) : 0.0f;
        }
        else if (voice.cursor >= voice.length)
        {
            // Played out: the backend's source has stopped by itself.
            voice.generation = 0;
            continue;
        }
        if (voice.dirty)
        {
            voice.dirty = false;
            backend.Update(slot, ParamsOf(voice));
        }
    }
    // Comes last so that the frame ends with the listener and the voice changes already delivered.
    backend.EndFrame(unscaledDeltaTime);
}

AudioSystem::VoiceState* AudioSystem::Find(const Voice& voice)
{
    // An empty handle has slot -1, and a handle from a system with more voices may point past this
    // array.
    if (voice.slot < 0 || voice.slot >= static_cast<int>(voices.size()))
    {
        return nullptr;
    }
    VoiceState& state = voices[static_cast<std::size_t>(voice.slot)];
    return state.generation == voice.generation && voice.generation != 0 ? &state : nullptr;
}

const AudioSystem::VoiceState* AudioSystem::Find(const Voice& voice) const
{
    return const_cast<AudioSystem*>(this)->Find(voice);
}

// The first free slot wins at once. Otherwise the quietest voice is given up, and among equals the
// one with the lowest order, which started first. Held voices can be taken too.
int AudioSystem::ChooseSlot() const
{
    int chosen = 0;
    for (int slot = 0; slot < static_cast<int>(voices.size()); ++slot)
    {
        const VoiceState& voice = voices[static_cast<std::size_t>(slot)];
        if (voice.generation == 0)
        {
            return slot;
        }
        const VoiceState& best = voices[static_cast<std::size_t>(chosen)];
        const float heard = Heard(voice);
        const float bestHeard = Heard(best);
        if (heard < bestHeard || (heard == bestHeard && voice.order < best.order))
        {
            chosen = slot;
        }
    }
    return chosen;
}

float AudioSystem::Heard(const VoiceState& voice) const
{
    // Already includes the group's volume and mute, so voices of a muted group count as 0 and are
    // the first to be given up.
    float level = ParamsOf(voice).gain;
    if (voice.positional)
    {
        // The inverse-distance fade the backends apply, clamped at both ends.
        const float d = std::clamp(glm::distance(voice.play.position, listener.position),
                                   desc.referenceDistance, desc.maxDistance);
        // With the default distances a voice 20 away counts half, one within 10 counts full, and
        // one beyond 80 counts an eighth.
        level *= desc.referenceDistance / d;
    }
    return level;
}

// The one place where the final level is worked out, shared by Play, Advance and Heard: play gain
// 0.5 in a group at 0.4 gives 0.2.
VoiceParams AudioSystem::ParamsOf(const VoiceState& voice) const
{
    const std::size_t group = GroupIndex(voice.group);
    return {.position = voice.play.position,
            .gain = groupMuted[group] ? 0.0f : voice.play.gain * groupVolume[group],
            .pitch = voice.play.pitch,
            .looping = voice.looping,
            .positional = voice.positional,
            .referenceDistance = desc.referenceDistance,
            .maxDistance = desc.maxDistance};
}

std::uint32_t AudioSystem::BufferOf(const Sound& sound)
{
    for (const auto& [serial, buffer] : buffers)
    {
        if (serial == sound.serial)
        {
            return buffer;
        }
    }
    const std::uint32_t buffer = backend.CreateBuffer(sound);
    // A failed upload is not remembered, so the next play of the sound tries again.
    if (buffer != 0)
    {
        buffers.emplace_back(sound.serial, buffer);
    }
    return buffer;
}

void AudioSystem::StopSlot(int slot)
{
    VoiceState& voice = voices[static_cast<std::size_t>(slot)];
    // Generation 0 frees the slot and makes every handle to the voice stale at once.
    voice.generation = 0;
    backend.Stop(slot);
}

Voice PlaySound(const Sound& sound, const PlayDesc& play)
{
    AudioSystem* system = AudioSystem::Current();
    return system != nullptr ? system->Play(sound, play) : Voice();
}

Voice PlaySound(const SoundRef& sound, const PlayDesc& play)
{
    return sound ? PlaySound(*sound, play) : Voice();
}

}  // namespace ks
