#include "platform/audio/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ks
{

namespace
{

// The loudest a sound may peak at; a mix that sums louder is scaled down
// whole rather than clipped, so its shape stays.
constexpr float PEAK_LIMIT = 0.98f;

// Removes the step of a hard-edged wave at its jumps (a polynomial
// band-limited step), which keeps high notes from aliasing into whistles.
float PolyBlep(float t, float dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Oscillator
{
public:
    explicit Oscillator(const LayerDesc& layer) : wave(layer.wave), duty(layer.duty), noise(layer.seed | 1u)
    {
    }

    void Restart() { phase = 0.0f; }

    // The next sample at frequency (cycles per sample).
    float Next(float step)
    {
        float value = 0.0f;
        switch (wave)
        {
        case Waveform::Sine:
            value = std::sin(2.0f * std::numbers::pi_v<float> * phase);
            break;
        case Waveform::Square:
        {
            value = phase < duty ? 1.0f : -1.0f;
            value += PolyBlep(phase, step);
            value -= PolyBlep(std::fmod(phase + 1.0f - duty, 1.0f), step);
            // Centred: a narrow pulse would otherwise carry a constant offset.
            value -= 2.0f * duty - 1.0f;
            break;
        }
        case Waveform::Triangle:
            value = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
            break;
        case Waveform::Saw:
            value = 2.0f * phase - 1.0f - PolyBlep(phase, step);
            break;
        case Waveform::Noise:
            // A 32-bit linear congruential generator: cheap, and the same
            // sequence on every platform.
            noise = noise * 1664525u + 1013904223u;
            value = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
            break;
        }
        phase += step;
        phase -= std::floor(phase);
        return value;
    }

private:
    Waveform wave;
    float duty;
    float phase = 0.0f;
    std::uint32_t noise;
};

// A state-variable filter in its trapezoidal form: stable while the cutoff
// moves every sample, which the sweeps need.
class StateVariableFilter
{
public:
    StateVariableFilter(const FilterDesc& filter, int sampleRate)
        : desc(filter), rate(static_cast<float>(sampleRate))
    {
    }

    float Process(float input, float cutoff)
    {
        if (desc.kind == FilterKind::None)
        {
            return input;
        }
        if (cutoff != lastCutoff)
        {
            // Only a sweep moves the cutoff; a fixed one is worked out once.
            lastCutoff = cutoff;
            const float fc = std::clamp(cutoff, 10.0f, 0.45f * rate);
            const float g = std::tan(std::numbers::pi_v<float> * fc / rate);
            k = 1.0f / desc.resonance;
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const float v3 = input - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (desc.kind)
        {
        case FilterKind::LowPass:
            return v2;
        case FilterKind::HighPass:
            return input - k * v1 - v2;
        case FilterKind::BandPass:
            return v1;
        case FilterKind::None:
            break;
        }
        return input;
    }

private:
    FilterDesc desc;
    float rate;
    float ic1 = 0.0f;
    float ic2 = 0.0f;
    float lastCutoff = -1.0f;
    float k = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
};

// The envelope's level at t seconds into a note of length seconds. When
// attack and release do not fit in the note they are shortened alike.
float EnvelopeLevel(const Envelope& envelope, float t, float length)
{
    float attack = envelope.attack;
    float release = envelope.release;
    if (attack + release > length)
    {
        const float scale = length / (attack + release);
        attack *= scale;
        release *= scale;
    }
    float level = envelope.sustain;
    if (t < attack)
    {
        level = t / attack;
    }
    else if (t < attack + envelope.decay)
    {
        level = 1.0f - (1.0f - envelope.sustain) * (t - attack) / envelope.decay;
    }
    if (release > 0.0f)
    {
        level *= std::clamp((length - t) / release, 0.0f, 1.0f);
    }
    return level;
}

// An exponential move from a to b as u goes 0..1.
float Sweep(float a, float b, float u) { return a * std::pow(b / a, u); }

void RenderLayer(const LayerDesc& layer, float soundLength, int rate, std::vector<float>& out)
{
    const float seconds = static_cast<float>(rate);
    const float layerLength = layer.length.value_or(soundLength - layer.start);
    std::vector<Note> notes = layer.notes;
    if (notes.empty())
    {
        notes.push_back({.time = 0.0f, .length = layerLength, .frequency = layer.frequency});
    }
    const float pitchRatio = layer.frequencyEnd ? *layer.frequencyEnd / layer.frequency : 1.0f;
    const float cutoffEnd = layer.filter.cutoffEnd.value_or(layer.filter.cutoff);
    Oscillator oscillator(layer);
    StateVariableFilter filter(layer.filter, rate);
    for (const Note& note : notes)
    {
        oscillator.Restart();
        const auto first =
            static_cast<std::size_t>(std::lround((layer.start + note.time) * seconds));
        const auto count = static_cast<std::size_t>(std::lround(note.length * seconds));
        const float end = note.frequency * pitchRatio;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i)
        {
            const float t = static_cast<float>(i) / seconds;
            // The sweeps cost a power each sample; most layers have none.
            float frequency = pitchRatio != 1.0f ? Sweep(note.frequency, end, t / note.length)
                                                 : note.frequency;
            if (layer.vibratoDepth > 0.0f)
            {
                const float wobble = std::sin(2.0f * std::numbers::pi_v<float> *
                                              layer.vibratoRate * t);
                frequency *= std::exp2(layer.vibratoDepth * wobble / 12.0f);
            }
            const float layerTime = note.time + t;
            const float cutoff =
                cutoffEnd != layer.filter.cutoff
                    ? Sweep(layer.filter.cutoff, cutoffEnd, std::min(layerTime / layerLength, 1.0f))
                    : cutoffEnd;
            const float raw = oscillator.Next(frequency / seconds);
            const float shaped = filter.Process(raw, cutoff);
            out[first + i] += shaped * EnvelopeLevel(layer.envelope, t, note.length) * layer.gain;
        }
    }
}

}  // namespace

std::vector<float> Synthesise(const SoundDesc& desc, int sampleRate)
{
    const auto total =
        static_cast<std::size_t>(std::lround(desc.length * static_cast<float>(sampleRate)));
    std::vector<float> samples(total, 0.0f);
    for (const LayerDesc& layer : desc.layers)
    {
        RenderLayer(layer, desc.length, sampleRate, samples);
    }
    float peak = 0.0f;
    for (float& sample : samples)
    {
        sample *= desc.gain;
        // A filter at the edge of stability or a sweep to a huge value must
        // not reach the mixer as NaN.
        if (!std::isfinite(sample))
        {
            sample = 0.0f;
        }
        peak = std::max(peak, std::fabs(sample));
    }
    if (peak > PEAK_LIMIT)
    {
        const float scale = PEAK_LIMIT / peak;
        for (float& sample : samples)
        {
            sample *= scale;
        }
    }
    // A raised-cosine fade at both ends: a sound that starts or stops on a
    // non-zero sample clicks, and a loop would click at its seam.
    const std::size_t fade = std::min(
        static_cast<std::size_t>(SOUND_EDGE_FADE * static_cast<float>(sampleRate)), total / 2);
    for (std::size_t i = 0; i < fade; ++i)
    {
        const float u = static_cast<float>(i) / static_cast<float>(fade);
        const float level = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * u);
        samples[i] *= level;
        samples[total - 1 - i] *= level;
    }
    return samples;
}

}  // namespace ks
