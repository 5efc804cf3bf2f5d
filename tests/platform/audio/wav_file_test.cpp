/*
 * Writes 16-bit samples with ks::WavWriter, reads them back as floats with ks::ReadWav, and checks
 * the error text for missing, foreign and unwritable files.
 */
#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/asset_folder.h"

namespace
{

TEST(WavFile, WhatIsWrittenReadsBack)
{
    ks::testing::AssetFolder folder;
    const std::filesystem::path path = folder.Path() / "out.wav";
    ks::WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 2, 22050, error)) << error;
    const std::vector<std::int16_t> first = {0, 16384, -16384, 32767};
    const std::vector<std::int16_t> second = {-32768, 1};
    // Counts are in frames: with two channels, 2 frames take all four values of first.
    wav.Append(first.data(), 2);
    wav.Append(second.data(), 1);
    EXPECT_EQ(wav.FramesWritten(), 3u);
    ASSERT_TRUE(wav.Close());
    // A 44-byte header, then 3 frames * 2 channels * 2 bytes = 12.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 12u);

    const std::optional<ks::WavData> read = ks::ReadWav(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->channels, 2);
    EXPECT_EQ(read->sampleRate, 22050);
    // Samples are divided by 32768, a power of two, so the floats are exact and can be compared
    // with ==.
    const std::vector<float> expected = {0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f,
                                         1.0f / 32768.0f};
    EXPECT_EQ(read->samples, expected);
}

TEST(WavFile, FaultsAreNamed)
{
    ks::testing::AssetFolder folder;
    std::string error;
    EXPECT_FALSE(ks::ReadWav(folder.Path() / "none.wav", error));
    EXPECT_NE(error.find("none.wav: cannot be read"), std::string::npos);
    folder.Write("text.wav", "not a sound at all");
    EXPECT_FALSE(ks::ReadWav(folder.Path() / "text.wav", error));
    EXPECT_NE(error.find("not a WAV file"), std::string::npos);
    ks::WavWriter wav;
    // The folders no/such were never created, so opening fails.
    EXPECT_FALSE(wav.Open(folder.Path() / "no" / "such" / "dir.wav", 2, 44100, error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

}  // namespace
