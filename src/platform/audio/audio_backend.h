// AudioBackend: what plays the mixer's voices. The audio system
// (audio_system.h) decides what sounds, where and how loud; a backend only
// carries that out on a device. The desktop's is OpenAL Soft and the
// browser's emscripten's OpenAL (both backends/openal/); NullAudioBackend here plays nothing and, when asked,
// records every request, which is how tests hear the game.
//
// Voices are numbered 0..voiceCount-1 by the audio system; a backend keeps
// one source for each. Positions are in the game's world (left-handed, +Z
// forward): a backend whose device thinks otherwise converts.
//
// Every call returns at once: the backend mixes on its own thread, or (when
// recording) renders only the frame's own samples in EndFrame.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace ks
{

struct Sound;

// How one voice plays now. gain is the final level (the play's own gain
// times its group's volume); distances shape how a positional voice fades.
struct VoiceParams
{
    glm::vec3 position{0.0f};
    float gain = 1.0f;
    float pitch = 1.0f;
    bool looping = false;
    bool positional = true;
    float referenceDistance = 1.0f;
    float maxDistance = 100.0f;
};

struct ListenerPose
{
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    // The backend's name for the log ("OpenAL Soft", "none").
    virtual std::string Name() const = 0;
    // Uploads a sound's samples; 0 when it cannot (the voice then stays silent).
    virtual std::uint32_t CreateBuffer(const Sound& sound) = 0;
    // Starts voice from the beginning of buffer, replacing what it played.
    virtual void Play(int voice, std::uint32_t buffer, const VoiceParams& params) = 0;
    // Moves or re-levels a playing voice.
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetListener(const ListenerPose& pose) = 0;
    // Holds every voice where it is, or lets them go on.
    virtual void SetPaused(bool paused) = 0;
    // The end of a frame of deltaTime seconds.
    virtual void EndFrame(float deltaTime) = 0;
};

// What the null backend was asked, in order.
struct AudioRequest
{
    enum class Kind
    {
        Play,
        Update,
        Stop,
        Pause,
        Resume,
    };
    Kind kind = Kind::Play;
    int voice = -1;
    std::string sound;  // the sound's path, for Play
    VoiceParams params;
};

struct NullAudioBackendDesc
{
    // Headless play keeps nothing; tests keep every request.
    bool record = false;
};

class NullAudioBackend final : public AudioBackend
{
public:
    explicit NullAudioBackend(const NullAudioBackendDesc& options = {}) : desc(options)
    {
        buffers.reserve(64);  // a game's sounds, so a first play grows nothing
    }

    std::string Name() const override { return "none"; }
    std::uint32_t CreateBuffer(const Sound& sound) override;
    void Play(int voice, std::uint32_t buffer, const VoiceParams& params) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    void SetListener(const ListenerPose& pose) override { listener = pose; }
    void SetPaused(bool paused) override;
    void EndFrame(float) override {}

    const std::vector<AudioRequest>& Requests() const { return requests; }
    // The Play requests of one sound, by its path.
    std::vector<AudioRequest> PlaysOf(std::string_view soundPath) const;
    const ListenerPose& Listener() const { return listener; }
    void ClearRequests() { requests.clear(); }

private:
    NullAudioBackendDesc desc;
    std::vector<std::string> buffers;  // the sound path of buffer i+1
    std::vector<AudioRequest> requests;
    ListenerPose listener;
};

}  // namespace ks
