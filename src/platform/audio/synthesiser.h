// The synthesiser: renders a SoundDesc to mono samples, once, when the sound
// is loaded. Each layer is an oscillator (sine, square, triangle, saw) or
// white noise whose pitch sweeps exponentially from its frequency to its
// frequencyEnd, with vibrato, through a resonant state-variable filter
// (whose cutoff may sweep too), shaped by an attack-decay-sustain-release
// envelope per note. The layers are summed, scaled by the sound's gain,
// kept inside -1..1, and faded in and out over a few milliseconds so that
// neither end clicks.
//
//     std::vector<float> samples = ks::Synthesise(desc, ks::SOUND_SAMPLE_RATE);
//
// The result is exactly round(length * sampleRate) samples long and the same
// on every run (the noise is seeded).
#pragma once

#include <vector>

#include "platform/audio/sound_desc.h"

namespace ks
{

inline constexpr int SOUND_SAMPLE_RATE = 44100;

// The fade at both ends of every sound, seconds.
inline constexpr float SOUND_EDGE_FADE = 0.004f;

std::vector<float> Synthesise(const SoundDesc& desc, int sampleRate);

}  // namespace ks
