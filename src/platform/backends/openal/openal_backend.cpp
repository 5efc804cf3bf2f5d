#include "platform/backends/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
// What differs in the browser, all in this block: its OpenAL (emscripten's,
// over Web Audio) has no loopback device, so it plays but cannot record, and
// its audio context starts only at the player's first gesture (PageAudio).
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/page_audio.h"
namespace ks
{
// Never called: recording is refused before a device is opened.
using RenderSamples = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
}  // namespace ks
#else
#include <AL/alext.h>
#define KS_OPENAL_LOOPBACK 1
namespace ks
{
using RenderSamples = LPALCRENDERSAMPLESSOFT;
// The desktop's device plays from the start.
namespace PageAudio
{
inline void Attach() {}
inline void EndFrame() {}
}  // namespace PageAudio
}  // namespace ks
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/audio/wav_file.h"

namespace ks
{

namespace
{

// Rendered per call while recording: a frame of 1/15 s at 48 kHz is 3200
// frames, so a long frame takes a few calls into this fixed buffer.
constexpr std::size_t RENDER_CHUNK = 1024;
constexpr int CHANNELS = 2;

// Looking for a device on a machine without one, the system's sound
// libraries (ALSA's configuration above all) write a screenful of their own
// diagnostics to the standard error; the caller reports the outcome in one
// line instead. The stream is put back as soon as the search is over.
class QuietStandardError
{
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved >= 0 && null >= 0)
        {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0)
        {
            close(null);
        }
    }
    ~QuietStandardError()
    {
        if (saved >= 0)
        {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

// The game's world is left-handed (+Z forward); OpenAL's is right-handed.
// Mirroring Z carries positions and directions across.
std::array<ALfloat, 3> ToAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

}  // namespace

struct OpenAlBackend::Device
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;
    std::vector<ALuint> buffers;
    std::vector<bool> held;  // paused by SetPaused(true)
    // Recording through the loopback device.
    bool loopback = false;
    RenderSamples renderSamples = nullptr;
    WavWriter wav;
    int sampleRate = 0;
    double pendingFrames = 0.0;
    std::array<ALshort, RENDER_CHUNK * CHANNELS> chunk{};

    ~Device()
    {
        if (context != nullptr)
        {
            alcMakeContextCurrent(context);
            if (!sources.empty())
            {
                alSourceStopv(static_cast<ALsizei>(sources.size()), sources.data());
                alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
            }
            if (!buffers.empty())
            {
                alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            }
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr)
        {
            alcCloseDevice(device);
        }
        wav.Close();
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Create(const OpenAlDesc& desc, std::string& error)
{
    // OpenAL Soft writes its own lines while it looks for a device; a
    // machine without one gets the caller's single line instead. A user who
    // sets ALSOFT_LOGLEVEL keeps his.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto made = std::make_unique<Device>();
    std::vector<ALCint> attributes;
    if (!desc.recordPath.empty())
    {
#ifdef KS_OPENAL_LOOPBACK
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE)
        {
            error = "this OpenAL has no loopback device (ALC_SOFT_loopback) to record with";
            return nullptr;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        made->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        made->device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
        if (made->device == nullptr || made->renderSamples == nullptr)
        {
            error = "OpenAL's loopback device could not be opened";
            return nullptr;
        }
        made->loopback = true;
        made->sampleRate = desc.sampleRate;
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_SHORT_SOFT, ALC_FREQUENCY, desc.sampleRate, 0};
        if (!made->wav.Open(desc.recordPath, CHANNELS, desc.sampleRate, error))
        {
            return nullptr;
        }
#else
        error = "a browser's OpenAL has no loopback device to record with";
        return nullptr;
#endif
    }
    else
    {
        {
            const QuietStandardError quiet;
            made->device = alcOpenDevice(nullptr);
        }
        if (made->device == nullptr)
        {
            error = "no audio device could be opened";
            return nullptr;
        }
    }
    made->context =
        alcCreateContext(made->device, attributes.empty() ? nullptr : attributes.data());
    if (made->context == nullptr || alcMakeContextCurrent(made->context) == ALC_FALSE)
    {
        error = "OpenAL could not make a context on its device";
        return nullptr;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    made->sources.resize(static_cast<std::size_t>(desc.voiceCount));
    alGetError();
    alGenSources(static_cast<ALsizei>(made->sources.size()), made->sources.data());
    if (alGetError() != AL_NO_ERROR)
    {
        made->sources.clear();
        error = "OpenAL could not make " + std::to_string(desc.voiceCount) + " sources";
        return nullptr;
    }
    made->held.assign(made->sources.size(), false);
    if (!made->loopback)
    {
        PageAudio::Attach();
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(made)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> opened) : device(std::move(opened)) {}

OpenAlBackend::~OpenAlBackend() = default;

std::string OpenAlBackend::Name() const
{
    const ALCchar* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER);
    return device->loopback ? std::string("OpenAL loopback (recording)")
                            : std::string("OpenAL: ") + (name != nullptr ? name : "default");
}

std::uint32_t OpenAlBackend::CreateBuffer(const Sound& sound)
{
    std::vector<ALshort> pcm(sound.samples.size());
    std::transform(sound.samples.begin(), sound.samples.end(), pcm.begin(), [](float s)
                   { return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), sound.sampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    device->buffers.push_back(buffer);
    return buffer;
}

void OpenAlBackend::Play(int voice, std::uint32_t buffer, const VoiceParams& params)
{
    const ALuint source = device->sources[static_cast<std::size_t>(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, params.looping ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, params.positional ? AL_FALSE : AL_TRUE);
    alSourcef(source, AL_REFERENCE_DISTANCE, params.referenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, params.maxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, params.positional ? 1.0f : 0.0f);
    Update(voice, params);
    device->held[static_cast<std::size_t>(voice)] = false;
    alSourcePlay(source);
}

void OpenAlBackend::Update(int voice, const VoiceParams& params)
{
    const ALuint source = device->sources[static_cast<std::size_t>(voice)];
    const auto position = params.positional ? ToAl(params.position) : std::array<ALfloat, 3>{};
    alSourcefv(source, AL_POSITION, position.data());
    alSourcef(source, AL_GAIN, params.gain);
    alSourcef(source, AL_PITCH, params.pitch);
}

void OpenAlBackend::Stop(int voice)
{
    device->held[static_cast<std::size_t>(voice)] = false;
    alSourceStop(device->sources[static_cast<std::size_t>(voice)]);
}

void OpenAlBackend::SetListener(const ListenerPose& pose)
{
    const auto position = ToAl(pose.position);
    const auto forward = ToAl(pose.forward);
    const auto up = ToAl(pose.up);
    const std::array<ALfloat, 6> orientation{forward[0], forward[1], forward[2],
                                             up[0],      up[1],      up[2]};
    alListenerfv(AL_POSITION, position.data());
    alListenerfv(AL_ORIENTATION, orientation.data());
}

void OpenAlBackend::SetPaused(bool paused)
{
    for (std::size_t i = 0; i < device->sources.size(); ++i)
    {
        const ALuint source = device->sources[i];
        if (paused)
        {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING)
            {
                alSourcePause(source);
                device->held[i] = true;
            }
        }
        else if (device->held[i])
        {
            device->held[i] = false;
            alSourcePlay(source);
        }
    }
}

void OpenAlBackend::EndFrame(float deltaTime)
{
    if (!device->loopback)
    {
        PageAudio::EndFrame();
        return;
    }
    // Whole frames only; the fraction carries to the next game frame, so the
    // recording keeps exactly in step with game time.
    device->pendingFrames += static_cast<double>(deltaTime) * device->sampleRate;
    auto frames = static_cast<std::size_t>(device->pendingFrames);
    device->pendingFrames -= static_cast<double>(frames);
    while (frames > 0)
    {
        const std::size_t count = std::min(frames, RENDER_CHUNK);
        device->renderSamples(device->device, device->chunk.data(), static_cast<ALCsizei>(count));
        device->wav.Append(device->chunk.data(), count);
        frames -= count;
    }
}

double OpenAlBackend::RecordedSeconds() const
{
    return device->loopback
               ? static_cast<double>(device->wav.FramesWritten()) / device->sampleRate
               : 0.0;
}

}  // namespace ks
