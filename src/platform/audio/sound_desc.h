// SoundDesc: everything authored about a sound, the data of a `.sound` file
// (docs/audio.md shows one). A sound is a few layers mixed together; each
// layer is an oscillator or noise, swept in pitch, shaped by an envelope and
// a filter, played once or as a list of notes. The synthesiser
// (synthesiser.h) renders it to samples.
//
//     ks::SoundDesc tick{.length = 0.06f,
//                        .layers = {{.wave = ks::Waveform::Square, .frequency = 900.0f,
//                                    .envelope = {.attack = 0.002f, .release = 0.04f}}}};
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/field.h"

namespace ks
{

// The mixer's volume groups: the player turns effects and music up, down or
// off on their own.
enum class SoundGroup
{
    Effects,
    Music,
};

enum class Waveform
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise,
};

enum class FilterKind
{
    None,
    LowPass,
    HighPass,
    BandPass,
};

// Attack up to full level, decay down to sustain, held there until the last
// release seconds of the note, which fall to silence. Times in seconds.
struct Envelope
{
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

// A resonant filter whose cutoff may sweep from cutoff to cutoffEnd over the
// layer (exponentially, as the ear hears pitch). resonance is the filter's
// Q: 0.7 is flat, higher rings at the cutoff.
struct FilterDesc
{
    FilterKind kind = FilterKind::None;
    float cutoff = 1000.0f;
    std::optional<float> cutoffEnd{};
    float resonance = 0.707f;
};

// One note of a layer: starts at time (seconds from the layer's start), lasts
// length seconds (release included), at frequency Hz. Authored as
// [time, length, "C#5"] or [time, length, 554.4].
struct Note
{
    float time = 0.0f;
    float length = 0.1f;
    float frequency = 440.0f;
};

struct LayerDesc
{
    Waveform wave = Waveform::Sine;
    // Hz; the pitch sweeps to frequencyEnd over each note when given. Noise
    // ignores the frequency: its colour comes from the filter.
    float frequency = 440.0f;
    std::optional<float> frequencyEnd{};
    float gain = 1.0f;
    // The part of the sound the layer plays: from start, length seconds
    // (to the sound's end when not given). Notes are timed from start.
    float start = 0.0f;
    std::optional<float> length{};
    // The high part of a square wave's cycle, 0.05..0.95.
    float duty = 0.5f;
    // A slow wobble of the pitch: rate Hz, depth semitones either side.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    Envelope envelope{};
    FilterDesc filter{};
    // When not empty the layer plays these instead of one note over its length.
    std::vector<Note> notes{};
    // The noise's seed, so a sound renders the same every time.
    std::uint32_t seed = 1;
};

struct SoundDesc
{
    // Seconds; the rendered sound is exactly this long.
    float length = 0.5f;
    bool looping = false;
    SoundGroup group = SoundGroup::Effects;
    // Heard from a place in the world (quieter with distance) or as is, like
    // the interface and the music.
    bool positional = true;
    // Scales the whole mix after the layers are summed.
    float gain = 1.0f;
    std::vector<LayerDesc> layers{};
};

constexpr auto EnumNames(SoundGroup)
{
    return std::array{EnumName<SoundGroup>{"effects", SoundGroup::Effects},
                      EnumName<SoundGroup>{"music", SoundGroup::Music}};
}

constexpr auto EnumNames(Waveform)
{
    return std::array{EnumName<Waveform>{"sine", Waveform::Sine},
                      EnumName<Waveform>{"square", Waveform::Square},
                      EnumName<Waveform>{"triangle", Waveform::Triangle},
                      EnumName<Waveform>{"saw", Waveform::Saw},
                      EnumName<Waveform>{"noise", Waveform::Noise}};
}

constexpr auto EnumNames(FilterKind)
{
    return std::array{EnumName<FilterKind>{"none", FilterKind::None},
                      EnumName<FilterKind>{"lowpass", FilterKind::LowPass},
                      EnumName<FilterKind>{"highpass", FilterKind::HighPass},
                      EnumName<FilterKind>{"bandpass", FilterKind::BandPass}};
}

void Describe(Fields<Envelope>& f);
void Describe(Fields<FilterDesc>& f);
void Describe(Fields<LayerDesc>& f);
void Describe(Fields<SoundDesc>& f);

template <>
struct JsonTraits<Note>
{
    static void Read(const Json& json, Note& out, ReadScope& scope);
};

// The frequency of a note name: "A4" is 440 Hz, "C#5", "Eb3"; nothing when
// the name is not a note.
std::optional<float> NoteFrequency(std::string_view name);

// Reads a whole sound and checks what the fields alone cannot (a layer or
// note that leaves the sound, a sweep to 0 Hz). Throws DataError at scope.
SoundDesc ReadSoundDesc(const Json& json, ReadScope& scope);

}  // namespace ks
