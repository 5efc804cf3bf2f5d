#include "app/session/audio_output.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"

namespace
{

TEST(AudioOutputTest, HeadlessOpensNoDevice)
{
    ks::LogCapture log;
    std::string error;
    const auto output = app::OpenAudioOutput({}, false, error);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->Name(), "none");
    EXPECT_TRUE(log.Lines().empty());
}

// In a window the default device plays; a machine without one (as the
// test machines are) plays on silently after one line, never a failure.
TEST(AudioOutputTest, AWindowWithoutAnAudioDeviceGetsOneLineAndSilence)
{
    ks::LogCapture log;
    std::string error;
    const auto output = app::OpenAudioOutput({}, true, error);
    ASSERT_TRUE(output);
    if (output->Name() == "none")
    {
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text,
                  "kickstand: no sound: no audio device could be opened; playing on silently");
    }
    else
    {
        EXPECT_TRUE(log.Lines().empty()) << "a device opened: " << output->Name();
    }
}

TEST(AudioOutputTest, ARecordingThatCannotBeMadeIsNamed)
{
    app::Options options;
    options.recordAudio = "/no/such/folder/out.wav";
    std::string error;
    EXPECT_FALSE(app::OpenAudioOutput(options, false, error));
    EXPECT_EQ(error.rfind("--record-audio /no/such/folder/out.wav: /no/such/folder/out.wav: cannot be written", 0), 0u)
        << error;
}

}  // namespace
