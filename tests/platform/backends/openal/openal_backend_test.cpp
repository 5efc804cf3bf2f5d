// OpenAL Soft's loopback device: what the backend plays is rendered into a
// WAV file frame by frame, which these tests read back. It needs no sound
// card, so it runs on every machine the tests run on.
#include "platform/backends/openal/openal_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio.h"
#include "support/asset_folder.h"

namespace
{

constexpr int RATE = 44100;

struct Level
{
    float left = 0.0f;
    float right = 0.0f;
};

// RMS of each channel over seconds [from, to) of a stereo recording.
Level LevelOf(const ks::WavData& wav, float from, float to)
{
    const auto first = static_cast<std::size_t>(from * RATE);
    const auto last = std::min(static_cast<std::size_t>(to * RATE), wav.samples.size() / 2);
    double l = 0.0;
    double r = 0.0;
    for (std::size_t i = first; i < last; ++i)
    {
        l += static_cast<double>(wav.samples[2 * i]) * wav.samples[2 * i];
        r += static_cast<double>(wav.samples[2 * i + 1]) * wav.samples[2 * i + 1];
    }
    const auto n = static_cast<double>(std::max<std::size_t>(last - first, 1));
    return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
}

class OpenAlLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        backend = ks::OpenAlBackend::Create({.voiceCount = 4, .recordPath = path, .sampleRate = RATE},
                                            error);
        ASSERT_TRUE(backend) << error;
        tone = ks::SoundFiles::Make(
            "tone", {.length = 1.0f, .looping = true,
                     .layers = {{.frequency = 440.0f, .envelope = {.attack = 0, .release = 0}}}});
        buffer = backend->CreateBuffer(*tone);
        ASSERT_NE(buffer, 0u);
        backend->SetListener({});
    }

    // Seconds of frames of 1/60 s each.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i)
        {
            backend->EndFrame(1.0f / 60.0f);
        }
    }

    ks::WavData Finish()
    {
        backend.reset();
        std::string error;
        std::optional<ks::WavData> wav = ks::ReadWav(path, error);
        EXPECT_TRUE(wav) << error;
        return wav.value_or(ks::WavData{});
    }

    ks::testing::AssetFolder folder;
    std::filesystem::path path = folder.Path() / "out.wav";
    std::unique_ptr<ks::OpenAlBackend> backend;
    std::shared_ptr<const ks::Sound> tone;
    std::uint32_t buffer = 0;
    struct Stretch
    {
        float from;
        float to;
        bool right;
    };
    std::vector<Stretch> recorded;
};

TEST_F(OpenAlLoopbackTest, RecordsWhatPlaysFrameByFramePausedAndStopped)
{
    Run(0.5f);
    backend->Play(0, buffer, {.looping = true, .positional = false});
    Run(0.5f);
    backend->SetPaused(true);
    Run(0.5f);
    backend->SetPaused(false);
    Run(0.5f);
    backend->Stop(0);
    Run(0.5f);
    EXPECT_NEAR(backend->RecordedSeconds(), 2.5, 1e-9);
    const ks::WavData wav = Finish();
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, RATE);
    EXPECT_EQ(wav.samples.size(), static_cast<std::size_t>(2.5 * RATE) * 2);
    // The device renders a little ahead of the frame that asked, so each
    // stretch is measured inside its own half second.
    const float quiet = 1e-3f;
    EXPECT_LT(LevelOf(wav, 0.0f, 0.45f).left, quiet) << "before the play";
    EXPECT_GT(LevelOf(wav, 0.6f, 0.95f).left, 0.1f) << "playing";
    EXPECT_LT(LevelOf(wav, 1.1f, 1.45f).left, quiet) << "paused";
    EXPECT_GT(LevelOf(wav, 1.6f, 1.95f).left, 0.1f) << "resumed";
    EXPECT_LT(LevelOf(wav, 2.1f, 2.5f).left, quiet) << "stopped";
}

// The world is left-handed with +X to the right: a sound at +X of a listener
// looking along +Z is heard on the right, and one behind him turned round
// is heard on the left.
TEST_F(OpenAlLoopbackTest, ASoundToTheListenersRightIsHeardOnTheRight)
{
    struct Case
    {
        const char* name;
        ks::ListenerPose listener;
        glm::vec3 source;
        bool right;
    };
    const Case cases[] = {
        {"to the right", {}, {5, 0, 0}, true},
        {"to the left", {}, {-5, 0, 0}, false},
        {"listener turned to face -Z", {.forward = {0, 0, -1}}, {5, 0, 0}, false},
        {"listener facing +X, sound ahead and to his right", {.forward = {1, 0, 0}}, {3, 0, -5}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        backend->SetListener(c.listener);
        backend->Play(0, buffer, {.position = c.source, .looping = true, .referenceDistance = 10.0f});
        const float start = static_cast<float>(backend->RecordedSeconds());
        Run(0.5f);
        backend->Stop(0);
        Run(0.1f);
        recorded.push_back({start + 0.2f, start + 0.45f, c.right});
    }
    const ks::WavData wav = Finish();
    for (const Stretch& s : recorded)
    {
        const Level level = LevelOf(wav, s.from, s.to);
        EXPECT_GT(level.left + level.right, 0.05f);
        EXPECT_EQ(level.right > level.left * 1.5f, s.right) << level.left << " " << level.right;
        EXPECT_EQ(level.left > level.right * 1.5f, !s.right) << level.left << " " << level.right;
    }
}

TEST(OpenAlBackend, ARecordingThatCannotBeWrittenIsNamed)
{
    std::string error;
    EXPECT_FALSE(ks::OpenAlBackend::Create({.recordPath = "/no/such/folder/out.wav"}, error));
    EXPECT_NE(error.find("/no/such/folder/out.wav: cannot be written"), std::string::npos) << error;
}

}  // namespace
