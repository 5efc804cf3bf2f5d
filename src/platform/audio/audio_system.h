// AudioSystem: the mixer the game plays its sounds through. It owns a fixed
// set of voices, one listener that follows the main camera, the volume of
// the effects and music groups, and pausing; a backend (audio_backend.h)
// carries out what it decides. The app makes one per run next to the engine;
// game code plays through the free functions below, which do nothing while
// no audio system lives (logic tests need none).
//
//     ks::Voice whirr = ks::PlaySound(settings.Whirr, {.position = bike.Position()});
//     whirr.SetPitch(1.0f + speed / 20.0f);     // each frame while riding
//     whirr.Stop();                             // when the ride ends
//
// Voices: at most voiceCount play at once. A new sound when all are busy
// takes the voice heard least (its gain, group volume and distance to the
// listener together; the oldest of equals), which stops. A voice that is
// not looping frees itself when its sound has played out, counted in the
// frame's unscaled time at the voice's pitch, so what plays is decided the
// same on every run; sound is output only and never feeds the game back.
//
// Pause() holds every voice where it is (the pause screen, a lost focus);
// sounds started while paused (the pause screen's own taps) play; Resume()
// lets the held ones go on. The system follows its engine's pause by itself
// (Engine::SetPaused, ks::Application::Pause): pausing the game holds the
// voices, resuming it lets them go on. A muted group keeps its voices running silently,
// so music comes back in time when unmuted.
//
// Nothing here allocates once the first frames have played each sound: the
// voices are a fixed array and a sound's samples are uploaded on its first
// play. Either of the system and its engine may go first.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound.h"
#include "platform/engine/engine.h"

namespace ks
{

struct AudioDesc
{
    int voiceCount = 24;
    // A positional voice is at full level within referenceDistance of the
    // listener and fades as the inverse of distance out to maxDistance (the
    // camera sits about ten metres behind the thief).
    float referenceDistance = 10.0f;
    float maxDistance = 80.0f;
};

struct PlayDesc
{
    // Where in the world; ignored for a sound that is not positional.
    glm::vec3 position{0.0f};
    float gain = 1.0f;
    // 1 plays the sound as made; 2 an octave up (and twice as fast).
    float pitch = 1.0f;
};

// A weak handle on a playing voice: once the voice ends (played out,
// stopped, taken for another sound, or its audio system gone) every call on
// it does nothing and Playing() is false.
class Voice
{
public:
    Voice() = default;

    bool Playing() const;
    void Stop();
    void SetPosition(const glm::vec3& position);
    void SetPitch(float pitch);
    void SetGain(float gain);

private:
    friend class AudioSystem;
    Voice(int voiceSlot, std::uint64_t voiceGeneration)
        : slot(voiceSlot), generation(voiceGeneration)
    {
    }

    int slot = -1;
    std::uint64_t generation = 0;
};

class AudioSystem
{
public:
    AudioSystem(Engine& owner, AudioBackend& output, const AudioDesc& options = {});
    // Stops every voice and leaves the frame.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The newest live audio system, or null.
    static AudioSystem* Current();

    Voice Play(const Sound& sound, const PlayDesc& play = {});

    // Volume 0..1 per group (values outside are clamped); muting keeps the
    // volume for when the group is heard again.
    void SetGroupVolume(SoundGroup group, float volume);
    float GroupVolume(SoundGroup group) const;
    void SetGroupMuted(SoundGroup group, bool muted);
    bool GroupMuted(SoundGroup group) const;

    void Pause();
    void Resume();
    bool Paused() const { return paused; }

    int PlayingVoices() const;
    const ListenerPose& Listener() const { return listener; }
    AudioBackend& Backend() { return backend; }

    // The frame's work, in the render step after the camera is placed: the
    // listener takes the main camera's pose, voices advance and played-out
    // ones free themselves, changes reach the backend.
    void Advance(float unscaledDeltaTime);

private:
    friend class Voice;

    // Pause() or Resume() when the engine's pause changed since last frame.
    void FollowEnginePause(bool enginePaused);

    struct VoiceState
    {
        std::uint64_t generation = 0;  // 0: free
        // Copied from the sound: a voice may outlive a sound the store forgot.
        float length = 0.0f;
        bool looping = false;
        bool positional = true;
        SoundGroup group = SoundGroup::Effects;
        PlayDesc play{};
        float cursor = 0.0f;  // seconds of the sound played
        std::uint64_t order = 0;
        bool held = false;  // paused by Pause()
        bool dirty = false;
    };

    VoiceState* Find(const Voice& voice);
    const VoiceState* Find(const Voice& voice) const;
    int ChooseSlot() const;
    float Heard(const VoiceState& voice) const;
    VoiceParams ParamsOf(const VoiceState& voice) const;
    std::uint32_t BufferOf(const Sound& sound);
    void StopSlot(int slot);

    // Rides inside the frame hook and tells each side when the other goes:
    // the engine destroys its hooks with it, the system clears the owner.
    struct HookLink
    {
        AudioSystem* owner = nullptr;
        ~HookLink();
    };

    Engine* engine;
    AudioBackend& backend;
    AudioDesc desc;
    FrameHookId hook;
    HookLink* link = nullptr;  // owned by the hook
    std::vector<VoiceState> voices;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> buffers;  // sound serial, backend buffer
    std::array<float, 2> groupVolume{1.0f, 1.0f};
    std::array<bool, 2> groupMuted{false, false};
    ListenerPose listener;
    std::uint64_t nextOrder = 1;
    bool paused = false;
    bool engineWasPaused = false;
};

// Through the current audio system; nothing (and an empty Voice) without one
// or for a null reference.
Voice PlaySound(const Sound& sound, const PlayDesc& play = {});
Voice PlaySound(const SoundRef& sound, const PlayDesc& play = {});

}  // namespace ks
