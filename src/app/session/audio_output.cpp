/*
 * Tries the run's sound outputs in order: a recording path wins over a device, and a device is
 * tried only with a window. A failed recording returns null with error set, while a failed device
 * falls through to the silent backend.
 */
#include "app/session/audio_output.h"

#include "platform/audio/audio_system.h"
#include "platform/backends/openal/openal_backend.h"
#include "platform/debug_log.h"

namespace app
{

std::unique_ptr<ks::AudioBackend> OpenAudioOutput(const Options& options, bool window,
                                                  std::string& error)
{
    // Taken from AudioDesc's default, so a recording and a device are asked for the same number of
    // voices.
    const int voices = ks::AudioDesc{}.voiceCount;
    if (!options.recordAudio.empty())
    {
        std::string reason;
        auto recording = ks::OpenAlBackend::Create(
            {.voiceCount = voices, .recordPath = options.recordAudio}, reason);
        if (!recording)
        {
            error = "--record-audio " + options.recordAudio + ": " + reason;
        }
        return recording;
    }
    if (window)
    {
        std::string reason;
        if (auto device = ks::OpenAlBackend::Create({.voiceCount = voices}, reason))
        {
            return device;
        }
        ks::Debug::Log("kickstand: no sound: " + reason + "; playing on silently");
    }
    return std::make_unique<ks::NullAudioBackend>();
}

}  // namespace app
