/*
 * Renders sound descriptions with ks::Synthesise and judges the samples by measurement, not
 * against stored audio. Rms tells loudness from silence over a range of samples, and Crossings
 * estimates pitch from sign changes, from which callers take half. The tests convert seconds to
 * sample indices with the same rate that they pass to the synthesiser.
 */
#include "platform/audio/synthesiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using ks::FilterKind;
using ks::LayerDesc;
using ks::SoundDesc;
using ks::Waveform;

constexpr int RATE = ks::SOUND_SAMPLE_RATE;

// Root mean square over samples from up to but not including to. The range must not be empty, or
// the mean divides zero by zero; the sum is kept in double so that many small squares do not lose
// precision.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
    {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// Sign changes per second over a stretch: twice the frequency of a tone.
float Crossings(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i)
    {
        // Zero counts as positive, so exact silence gives no crossings. A 440 Hz tone over 0.16 s
        // changes sign about 141 times, which the return line turns into about 880 a second.
        count += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    }
    return static_cast<float>(count) * RATE / static_cast<float>(to - from);
}

struct ShapeCase
{
    std::string name;
    SoundDesc desc;
};

// Whatever is made: exactly its length, finite, inside -1..1, sounding,
// and silent at both ends so that it neither clicks in nor out.
TEST(Synthesiser, EveryShapeRendersItsLengthInRangeAndFadesAtItsEnds)
{
    const std::vector<ShapeCase> cases = {
        {"sine", {.length = 0.3f, .layers = {{.wave = Waveform::Sine}}}},
        {"square", {.length = 0.25f, .layers = {{.wave = Waveform::Square, .duty = 0.3f}}}},
        {"triangle", {.length = 0.2f, .layers = {{.wave = Waveform::Triangle}}}},
        {"saw", {.length = 0.2f, .layers = {{.wave = Waveform::Saw, .frequency = 3000.0f}}}},
        {"noise through a resonant low-pass",
         {.length = 0.4f,
          .layers = {{.wave = Waveform::Noise,
                      .filter = {.kind = FilterKind::LowPass, .cutoff = 800.0f, .resonance = 8.0f}}}}},
        // Loud layers summed far past 1 are scaled down, not clipped.
        {"three loud layers",
         {.length = 0.1f,
          .gain = 3.0f,
          .layers = {{.gain = 2.0f}, {.wave = Waveform::Square, .gain = 2.0f}, {.frequency = 220.0f}}}},
        {"a sweep down through a high-pass",
         {.length = 0.5f,
          .layers = {{.wave = Waveform::Saw,
                      .frequency = 2000.0f,
                      .frequencyEnd = 60.0f,
                      .filter = {.kind = FilterKind::HighPass, .cutoff = 200.0f,
                                 .cutoffEnd = 5000.0f}}}}},
        {"envelope with no release",
         {.length = 0.05f, .layers = {{.envelope = {.attack = 0.0f, .release = 0.0f}}}}},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<float> s = ks::Synthesise(c.desc, RATE);
        // lround rather than a cast, because a float length times the rate can land just under a
        // whole number and truncation would then expect one sample too few.
        ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.desc.length * RATE)));
        float peak = 0.0f;
        for (float v : s)
        {
            // Checked ahead of the peak: std::max(peak, NaN) gives back peak, so a NaN would
            // otherwise pass unseen.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 1.0f);
        // Total silence would meet the range and fade checks, so a minimum loudness is asked for
        // too.
        EXPECT_GT(Rms(s, 0, s.size()), 0.05f);
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
    }
}

TEST(Synthesiser, PitchSweepsFromFrequencyToFrequencyEnd)
{
    const SoundDesc rising{.length = 1.0f,
                           .layers = {{.frequency = 200.0f, .frequencyEnd = 800.0f,
                                       .envelope = {.attack = 0.0f, .release = 0.0f}}}};
    const std::vector<float> s = ks::Synthesise(rising, RATE);
    // The first and last tenth: the exponential sweep is near 200*4^0.05 and 200*4^0.95.
    EXPECT_NEAR(Crossings(s, 0, RATE / 10) / 2.0f, 200.0f * std::pow(4.0f, 0.05f), 15.0f);
    // Mid-stretch values are about 214 Hz and 746 Hz. One crossing more or less in a tenth of a
    // second moves the halved rate by 5 Hz, hence the loose tolerances.
    EXPECT_NEAR(Crossings(s, RATE * 9 / 10, RATE) / 2.0f, 200.0f * std::pow(4.0f, 0.95f), 30.0f);
}

TEST(Synthesiser, NotesSoundAtTheirTimesAndPitches)
{
    const SoundDesc tune{.length = 1.0f,
                         .layers = {{.envelope = {.attack = 0.001f, .release = 0.001f},
                                     .notes = {{.time = 0.1f, .length = 0.2f, .frequency = 440.0f},
                                               {.time = 0.6f, .length = 0.2f,
                                                .frequency = 880.0f}}}}};
    const std::vector<float> s = ks::Synthesise(tune, RATE);
    const auto at = [](float t) { return static_cast<std::size_t>(t * RATE); };
    // The notes span 0.1 to 0.3 s and 0.6 to 0.8 s. Silence is measured 0.01 s clear of them and
    // pitch 0.02 s inside them, away from attack and release.
    EXPECT_LT(Rms(s, at(0.0f), at(0.09f)), 1e-4f);
    EXPECT_LT(Rms(s, at(0.31f), at(0.59f)), 1e-4f);
    EXPECT_NEAR(Crossings(s, at(0.12f), at(0.28f)) / 2.0f, 440.0f, 10.0f);
    EXPECT_NEAR(Crossings(s, at(0.62f), at(0.78f)) / 2.0f, 880.0f, 15.0f);
}

TEST(Synthesiser, LowPassTakesTheHighsOutOfNoise)
{
    SoundDesc open{.length = 0.5f, .layers = {{.wave = Waveform::Noise}}};
    // Copied so that the two renders differ in the filter alone.
    SoundDesc filtered = open;
    filtered.layers[0].filter = {.kind = FilterKind::LowPass, .cutoff = 300.0f};
    const std::vector<float> bright = ks::Synthesise(open, RATE);
    const std::vector<float> dark = ks::Synthesise(filtered, RATE);
    // Dark noise crosses zero far less often than white.
    EXPECT_LT(Crossings(dark, 0, dark.size()), Crossings(bright, 0, bright.size()) / 10.0f);
}

TEST(Synthesiser, RendersTheSameEveryTime)
{
    const SoundDesc crash{.length = 0.3f,
                          .layers = {{.wave = Waveform::Noise, .seed = 7},
                                     {.wave = Waveform::Square, .frequency = 90.0f}}};
    EXPECT_EQ(ks::Synthesise(crash, RATE), ks::Synthesise(crash, RATE));
}

}  // namespace
