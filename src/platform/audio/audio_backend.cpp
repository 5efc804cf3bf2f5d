/*
 * Carries out the null backend's requests by writing them down instead of making sound. Buffers
 * are numbered as they are created, and with recording on each call adds one entry to a shared
 * list in call order, which PlaysOf then searches by sound path.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/sound.h"

namespace ks
{

std::uint32_t NullAudioBackend::CreateBuffer(const Sound& sound)
{
    // The path is kept only for the record; otherwise an empty name keeps
    // the numbering and takes no memory.
    buffers.push_back(desc.record ? sound.path : std::string());
    // Taken after the push, so the first buffer is 1 and 0 stays free to mean that no buffer was
    // made.
    return static_cast<std::uint32_t>(buffers.size());
}

void NullAudioBackend::Play(int voice, std::uint32_t buffer, const VoiceParams& params)
{
    if (desc.record)
    {
        // Buffer n is at index n - 1; a number outside the table is recorded with an empty path.
        const std::string sound =
            buffer >= 1 && buffer <= buffers.size() ? buffers[buffer - 1] : std::string();
        requests.push_back({.kind = AudioRequest::Kind::Play, .voice = voice, .sound = sound,
                            .params = params});
    }
}

void NullAudioBackend::Update(int voice, const VoiceParams& params)
{
    if (desc.record)
    {
        requests.push_back({.kind = AudioRequest::Kind::Update, .voice = voice, .sound = {}, .params = params});
    }
}

void NullAudioBackend::Stop(int voice)
{
    if (desc.record)
    {
        requests.push_back({.kind = AudioRequest::Kind::Stop, .voice = voice, .sound = {}, .params = {}});
    }
}

void NullAudioBackend::SetPaused(bool paused)
{
    if (desc.record)
    {
        // Voice -1, because the request concerns all voices at once.
        requests.push_back(
            {.kind = paused ? AudioRequest::Kind::Pause : AudioRequest::Kind::Resume,
             .voice = -1,
             .sound = {},
             .params = {}});
    }
}

std::vector<AudioRequest> NullAudioBackend::PlaysOf(std::string_view soundPath) const
{
    std::vector<AudioRequest> plays;
    for (const AudioRequest& request : requests)
    {
        if (request.kind == AudioRequest::Kind::Play && request.sound == soundPath)
        {
            plays.push_back(request);
        }
    }
    return plays;
}

}  // namespace ks
