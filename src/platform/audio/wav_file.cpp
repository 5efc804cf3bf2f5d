/*
 * Writes and reads 16-bit PCM WAV files. The writer puts down a header with zero sizes, appends
 * samples behind it while counting frames, and on closing goes back to overwrite the header with
 * the real sizes. A write error does not interrupt the caller: it is latched in failed and comes
 * out of Close. The reader loads the whole file into memory and walks its chunks until it reaches
 * the samples.
 */
#include "platform/audio/wav_file.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ks
{

namespace
{

constexpr std::size_t HEADER_SIZE = 44;

// Shifting out one byte at a time gives little-endian order whatever the host's own: 1000 (0x3E8)
// becomes E8 03 00 00.
void PutU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PutU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t GetU32(const std::uint8_t* at)
{
    // Each byte is widened before its shift; a plain promoted int would run into the sign bit at
    // << 24.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint16_t GetU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::array<std::uint8_t, HEADER_SIZE> Header(int channels, int sampleRate, std::uint32_t dataBytes)
{
    std::array<std::uint8_t, HEADER_SIZE> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // Counts everything after this field: the 44 header bytes less the first 8, plus the samples.
    // 4000 data bytes give 4036.
    PutU32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    PutU32(h.data() + 16, 16);
    PutU16(h.data() + 20, 1);  // PCM
    PutU16(h.data() + 22, static_cast<std::uint16_t>(channels));
    PutU32(h.data() + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 176400.
    PutU32(h.data() + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(h.data() + 32, static_cast<std::uint16_t>(channels * 2));
    PutU16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    PutU32(h.data() + 40, dataBytes);
    return h;
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int channelCount, int sampleRate,
                     std::string& error)
{
    // Finishes a recording still in progress, so its header is completed and its handle is not
    // lost.
    Close();
    file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = path.string() + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    channels = channelCount;
    frames = 0;
    failed = false;
    // The sizes are not known yet; Close writes them.
    const auto header = Header(channels, sampleRate, 0);
    // A short write here still returns true; Append then writes nothing and Close reports it.
    failed = std::fwrite(header.data(), 1, header.size(), file) != header.size();
    sampleRateWritten = sampleRate;
    return true;
}

void WavWriter::Append(const std::int16_t* samples, std::size_t frameCount)
{
    if (file == nullptr || frameCount == 0)
    {
        return;
    }
    // The samples are written as they lie in memory: little-endian, as WAV
    // wants, on every machine the game runs on.
    const std::size_t count = frameCount * static_cast<std::size_t>(channels);
    failed = failed || std::fwrite(samples, sizeof(std::int16_t), count, file) != count;
    frames += frameCount;
}

bool WavWriter::Close()
{
    if (file == nullptr)
    {
        // Nothing is open, so this repeats the last outcome; the destructor may therefore follow
        // an explicit Close.
        return !failed;
    }
    const auto dataBytes = static_cast<std::uint32_t>(frames * static_cast<std::uint64_t>(channels) * 2);
    const auto header = Header(channels, sampleRateWritten, dataBytes);
    // The new header has the same 44 bytes as the first, so the samples behind it stay untouched.
    failed = failed || std::fseek(file, 0, SEEK_SET) != 0 ||
             std::fwrite(header.data(), 1, header.size(), file) != header.size();
    // fclose stands first so that it runs even after an earlier failure; it also flushes buffered
    // data, so it can be the first to fail.
    failed = std::fclose(file) != 0 || failed;
    file = nullptr;
    return !failed;
}

std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = path.string() + ": not a WAV file";
        return std::nullopt;
    }
    WavData wav;
    bool pcm16 = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::uint32_t size = GetU32(bytes.data() + at + 4);
        const std::uint8_t* body = bytes.data() + at + 8;
        // A data chunk cut short by the end of the file yields the samples that are there.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && available >= 16)
        {
            wav.channels = GetU16(body + 2);
            wav.sampleRate = static_cast<int>(GetU32(body + 4));
            pcm16 = GetU16(body) == 1 && GetU16(body + 14) == 16;
        }
        else if (std::memcmp(bytes.data() + at, "data", 4) == 0)
        {
            // The format must come before the data, as pcm16 stays false until a fmt chunk sets
            // it.
            if (!pcm16 || wav.channels == 0)
            {
                error = path.string() + ": not 16-bit PCM";
                return std::nullopt;
            }
            wav.samples.resize(available / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
            {
                const auto value = static_cast<std::int16_t>(GetU16(body + 2 * i));
                // -32768 maps to exactly -1, while 32767 stays just below 1.
                wav.samples[i] = static_cast<float>(value) / 32768.0f;
            }
            return wav;
        }
        at += 8 + size + (size & 1u);
    }
    error = path.string() + ": has no sound data";
    return std::nullopt;
}

}  // namespace ks
