// OpenAlBackend: the mixer's voices played by OpenAL Soft, one source per
// voice, the listener on the camera, inverse-distance fading. OpenAL mixes
// on its own thread, so nothing here waits on the device.
//
// Two ways to open it: on the system's default output device, or on OpenAL
// Soft's loopback device (ALC_SOFT_loopback), which plays to no device at
// all: EndFrame renders the frame's own samples and writes them to a WAV
// file, so a run can be heard and measured on a machine without a sound
// card (`kickstand --record-audio out.wav`). The speakers stay silent while
// recording.
//
//     std::string error;
//     auto openal = ks::OpenAlBackend::Create({.voiceCount = 24}, error);
//     if (!openal) { ks::Debug::Log("no audio: " + error); }   // play on silently
//
// The browser build plays through the same backend over emscripten's OpenAL
// (Web Audio), whose audio context starts at the player's first gesture
// (backends/web/page_audio.h); it has no loopback device, so recording is
// the desktop's.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace ks
{

struct OpenAlDesc
{
    // As many sources as the audio system has voices.
    int voiceCount = 24;
    // Record to this WAV file through the loopback device instead of playing.
    std::filesystem::path recordPath{};
    int sampleRate = 44100;
};

class OpenAlBackend final : public AudioBackend
{
public:
    // Null with the reason in error when no device opens (or, recording, the
    // loopback device or the file cannot be made).
    static std::unique_ptr<OpenAlBackend> Create(const OpenAlDesc& desc, std::string& error);
    // Closes the device; a recording gets its header's sizes.
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    std::string Name() const override;
    std::uint32_t CreateBuffer(const Sound& sound) override;
    void Play(int voice, std::uint32_t buffer, const VoiceParams& params) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    void SetListener(const ListenerPose& pose) override;
    void SetPaused(bool paused) override;
    void EndFrame(float deltaTime) override;

    // Seconds written to the recording so far (0 when not recording).
    double RecordedSeconds() const;

private:
    struct Device;
    explicit OpenAlBackend(std::unique_ptr<Device> device);

    std::unique_ptr<Device> device;
};

}  // namespace ks
