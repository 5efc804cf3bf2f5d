// WAV files of 16-bit PCM: WavWriter streams a recording to disk as it is
// made (the header's sizes are filled in when it closes), ReadWav reads one
// back for tests and tools.
//
//     ks::WavWriter wav;
//     if (!wav.Open("out.wav", 2, 44100, error)) { ... }
//     wav.Append(frames, frameCount);   // interleaved samples
//     wav.Close();
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ks
{

class WavWriter
{
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with the reason in error when the file cannot be made.
    bool Open(const std::filesystem::path& path, int channels, int sampleRate, std::string& error);
    // frameCount frames of interleaved samples (channels each).
    void Append(const std::int16_t* samples, std::size_t frameCount);
    // Writes the sizes into the header and closes; false when a write failed.
    bool Close();
    bool IsOpen() const { return file != nullptr; }
    std::uint64_t FramesWritten() const { return frames; }

private:
    std::FILE* file = nullptr;
    int channels = 0;
    int sampleRateWritten = 0;
    std::uint64_t frames = 0;
    bool failed = false;
};

struct WavData
{
    int channels = 0;
    int sampleRate = 0;
    // Interleaved, -1..1.
    std::vector<float> samples;
};

// A 16-bit PCM WAV file, or nothing with the reason in error.
std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string& error);

}  // namespace ks
