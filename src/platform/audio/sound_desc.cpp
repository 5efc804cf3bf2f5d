/*
 * Reads a sound's description from JSON and checks it. The Describe functions bind field names to
 * members and give the ranges that stand on their own; limits that depend on the sound's or
 * layer's length are checked afterwards by CheckLayer, once the whole description is read. Each
 * check opens the scope of its field first, so that a fault names the place in the file. Notes
 * have their own reader, which takes the pitch as a name or in hertz.
 */
#include "platform/audio/sound_desc.h"

#include <cmath>
#include <string>

namespace ks
{

namespace
{

// Above this a frequency is beyond hearing and beyond what the mixer's rate
// can carry.
constexpr double MAX_FREQUENCY = 20000.0;
// In seconds; bounds the sound's length, a layer's start and the envelope's times.
constexpr double MAX_LENGTH = 60.0;

// A frequency, read from `authored` at the scope's field, that the mixer
// cannot play fails with the value as written.
void CheckAudible(float value, const Json& authored, ReadScope& scope)
{
    // Written as a negated range so that NaN, for which every comparison is false, fails too.
    if (!(value > 0.0f && value <= MAX_FREQUENCY))
    {
        scope.Fail("must be above 0 and at most 20000 Hz, got " + authored.dump());
    }
}

// For values already read into the description; the message shows the stored number, as the
// authored JSON is no longer at hand.
void CheckFrequency(float value, std::string_view field, ReadScope& scope)
{
    ReadScope::Field at(scope, field);
    CheckAudible(value, Json(value), scope);
}

void CheckLayer(const LayerDesc& layer, float soundLength, ReadScope& scope)
{
    CheckFrequency(layer.frequency, "frequency", scope);
    if (layer.frequencyEnd)
    {
        CheckFrequency(*layer.frequencyEnd, "frequencyEnd", scope);
    }
    if (layer.filter.cutoffEnd)
    {
        // Stays open while CheckFrequency adds its own field, so the fault is placed at cutoffEnd
        // inside filter.
        ReadScope::Field filter(scope, "filter");
        CheckFrequency(*layer.filter.cutoffEnd, "cutoffEnd", scope);
    }
    // Passing this also makes soundLength - start positive, which the default length below relies
    // on.
    if (layer.start >= soundLength)
    {
        ReadScope::Field at(scope, "start");
        scope.Fail("starts at or after the sound's end (" + Json(soundLength).dump() + " s)");
    }
    // A layer without a length runs to the sound's end: start 0.5 in a 2 second sound gives 1.5.
    const float length = layer.length.value_or(soundLength - layer.start);
    // The small allowance lets a layer end exactly with the sound even when the float sum rounds
    // slightly above it.
    if (layer.length && !(*layer.length > 0.0f && layer.start + *layer.length <= soundLength + 1e-4f))
    {
        ReadScope::Field at(scope, "length");
        scope.Fail("must be above 0 and end by the sound's end (" + Json(soundLength).dump() +
                   " s), got " + Json(*layer.length).dump());
    }
    for (std::size_t i = 0; i < layer.notes.size(); ++i)
    {
        const Note& note = layer.notes[i];
        // Note times count from the layer's start, so they are held against the layer's length,
        // not the sound's: in a layer of 1.5 seconds, a note at 1.0 lasting 0.6 ends at 1.6 and
        // fails.
        if (note.time + note.length > length + 1e-4f)
        {
            ReadScope::Field notes(scope, "notes");
            ReadScope::Field item(scope, i);
            scope.Fail("ends after the layer's end (" + Json(length).dump() + " s)");
        }
    }
}

}  // namespace

void Describe(Fields<Envelope>& f)
{
    f.Field("attack", &Envelope::attack, {.min = 0.0, .max = MAX_LENGTH});
    f.Field("decay", &Envelope::decay, {.min = 0.0, .max = MAX_LENGTH});
    f.Field("sustain", &Envelope::sustain, {.min = 0.0, .max = 1.0});
    f.Field("release", &Envelope::release, {.min = 0.0, .max = MAX_LENGTH});
}

void Describe(Fields<FilterDesc>& f)
{
    f.Field("kind", &FilterDesc::kind);
    f.Field("cutoff", &FilterDesc::cutoff, {.min = 1.0, .max = MAX_FREQUENCY});
    // No range here; CheckLayer checks the value when it is present.
    f.Field("cutoffEnd", &FilterDesc::cutoffEnd);
    f.Field("resonance", &FilterDesc::resonance, {.min = 0.1, .max = 20.0});
}

void Describe(Fields<LayerDesc>& f)
{
    f.Field("wave", &LayerDesc::wave);
    // Left without a range because 0 itself is refused, which CheckLayer tests.
    f.Field("frequency", &LayerDesc::frequency);
    f.Field("frequencyEnd", &LayerDesc::frequencyEnd);
    f.Field("gain", &LayerDesc::gain, {.min = 0.0, .max = 4.0});
    f.Field("start", &LayerDesc::start, {.min = 0.0, .max = MAX_LENGTH});
    // Its limit depends on the layer's start and the sound's length, so CheckLayer holds it.
    f.Field("length", &LayerDesc::length);
    f.Field("duty", &LayerDesc::duty, {.min = 0.05, .max = 0.95});
    f.Field("vibratoRate", &LayerDesc::vibratoRate, {.min = 0.0, .max = 100.0});
    f.Field("vibratoDepth", &LayerDesc::vibratoDepth, {.min = 0.0, .max = 24.0});
    f.Field("envelope", &LayerDesc::envelope);
    f.Field("filter", &LayerDesc::filter);
    f.Field("notes", &LayerDesc::notes);
    f.Field("seed", &LayerDesc::seed);
}

void Describe(Fields<SoundDesc>& f)
{
    f.Field("length", &SoundDesc::length, {.min = 0.01, .max = MAX_LENGTH});
    f.Field("looping", &SoundDesc::looping);
    f.Field("group", &SoundDesc::group);
    f.Field("positional", &SoundDesc::positional);
    f.Field("gain", &SoundDesc::gain, {.min = 0.0, .max = 4.0});
    f.Field("layers", &SoundDesc::layers);
}

void JsonTraits<Note>::Read(const Json& json, Note& out, ReadScope& scope)
{
    // The size is settled first, as the code below indexes all three elements.
    if (!json.is_array() || json.size() != 3)
    {
        scope.Expected("a note [time, length, pitch]", json);
    }
    {
        // The braces close this element's scope before the next one opens, so a fault in the
        // length is not placed inside the time.
        ReadScope::Field time(scope, std::size_t{0});
        ReadJson(json[0], out.time, scope);
        if (!(out.time >= 0.0f))
        {
            scope.Fail("must be at least 0, got " + json[0].dump());
        }
    }
    {
        ReadScope::Field length(scope, std::size_t{1});
        ReadJson(json[1], out.length, scope);
        if (!(out.length > 0.0f))
        {
            scope.Fail("must be above 0, got " + json[1].dump());
        }
    }
    // Stays open to the end of the function, since both forms of pitch report their faults here.
    ReadScope::Field pitch(scope, std::size_t{2});
    if (json[2].is_string())
    {
        const std::optional<float> frequency = NoteFrequency(json[2].get<std::string>());
        if (!frequency)
        {
            scope.Expected("a note name (\"A4\", \"C#5\", \"Eb3\")", json[2]);
        }
        // Needs no range check: the names accepted run from Cb0, about 15.4 Hz, to B#8, about 8372
        // Hz.
        out.frequency = *frequency;
        return;
    }
    ReadJson(json[2], out.frequency, scope);
    CheckAudible(out.frequency, json[2], scope);
}

std::optional<float> NoteFrequency(std::string_view name)
{
    // Semitones of the natural notes above C.
    constexpr std::array<int, 7> NATURALS{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // At least two characters, so name[1] can be read below. Letters must be capitals.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    {
        return std::nullopt;
    }
    int semitone = NATURALS[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t at = 1;
    if (name[at] == '#')
    {
        ++semitone;
        ++at;
    }
    else if (name[at] == 'b')
    {
        // May go to -1, which carries into the octave below: Cb4 becomes note 59, the same as B3.
        --semitone;
        ++at;
    }
    // Exactly one digit must be left. The length is tested first, so "A#" fails without reading
    // past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
    {
        return std::nullopt;
    }
    const int octave = name[at] - '0';
    // MIDI numbering: A4 is note 69.
    const int midi = (octave + 1) * 12 + semitone;
    // Example: C#5 has semitone 1, so midi is 6 * 12 + 1 = 73, four semitones above A4, and the
    // result is about 554.4 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

SoundDesc ReadSoundDesc(const Json& json, ReadScope& scope)
{
    SoundDesc desc;
    ReadJson(json, desc, scope);
    // An empty list gets through the field reading, so it is refused here.
    if (desc.layers.empty())
    {
        ReadScope::Field layers(scope, "layers");
        scope.Fail("a sound needs at least one layer");
    }
    for (std::size_t i = 0; i < desc.layers.size(); ++i)
    {
        // Together with the item scope this places a fault in the layer by its index.
        ReadScope::Field layers(scope, "layers");
        ReadScope::Field item(scope, i);
        CheckLayer(desc.layers[i], desc.length, scope);
    }
    return desc;
}

}  // namespace ks
