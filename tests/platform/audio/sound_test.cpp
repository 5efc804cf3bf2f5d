/*
 * Loads JSON sound files through ks::SoundFiles and checks the parsed description, the wording of
 * its errors and the pitches of note names. The fixture points ks::Resources at its own asset
 * folder, so a test writes a file there and then loads it by a path relative to that folder.
 * Failed loads are judged by searching the error text for the expected part.
 */
#include "platform/audio/sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/resources.h"
#include "support/asset_folder.h"

namespace
{

class SoundFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ks::Resources::SetRoot(assets.Path()); }
    // The root is set by a static call and so outlives the test; it is replaced before the assets
    // member is destroyed, since TearDown runs ahead of the fixture's destructor.
    void TearDown() override { ks::Resources::SetRoot({}); }

    ks::testing::AssetFolder assets;
};

TEST_F(SoundFileTest, LoadsAndRendersAFile)
{
    assets.Write("sounds/bell.sound", R"({
        "length": 0.5, "positional": false, "group": "music",
        "layers": [{"wave": "triangle", "frequency": 1200, "frequencyEnd": 1100,
                    "envelope": {"attack": 0.002, "decay": 0.1, "sustain": 0.4, "release": 0.3},
                    "filter": {"kind": "lowpass", "cutoff": 4000}},
                   {"wave": "sine", "notes": [[0, 0.2, "A4"], [0.25, 0.2, 660]]}]})");
    std::string error;
    auto sound = ks::SoundFiles::Load("sounds/bell.sound", &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->path, "sounds/bell.sound");
    EXPECT_EQ(sound->desc.group, ks::SoundGroup::Music);
    EXPECT_FALSE(sound->desc.positional);
    ASSERT_EQ(sound->desc.layers.size(), 2u);
    EXPECT_FLOAT_EQ(sound->desc.layers[1].notes[0].frequency, 440.0f);
    EXPECT_FLOAT_EQ(sound->desc.layers[1].notes[1].frequency, 660.0f);
    EXPECT_NEAR(sound->Length(), 0.5f, 1e-4f);
    // Kept: a second load is the same sound.
    EXPECT_EQ(ks::SoundFiles::Load("sounds/bell.sound"), sound);
}

// The body is written to the file as it stands; the message is a piece the error must contain, so
// it may stop short of the full text, as "expected one of" does.
struct FaultCase
{
    std::string body;
    std::string message;
};

// One message per fault, naming the file and the field.
TEST_F(SoundFileTest, EachFaultIsNamedByFileAndField)
{
    const std::string file = "assets/sounds/bad.sound: ";
    // Timing cases run past the 0.5 s sound by simple sums: a layer of 0.2 + 0.4 and a note of 0.4
    // + 0.2 both end at 0.6. A layer starting at exactly 0.5 is a fault too.
    const std::vector<FaultCase> cases = {
        {R"({"length": 0.5, "layers": [{"wave": "hum"}]})",
         file + "field \"layers[0].wave\": expected one of"},
        {R"({"length": 0.5, "layers": [{"frequency": -3}]})",
         file + "field \"layers[0].frequency\": must be above 0 and at most 20000 Hz, got -3"},
        {R"({"length": 0.5, "layers": [{"frequencyEnd": 0}]})",
         file + "field \"layers[0].frequencyEnd\": must be above 0"},
        {R"({"length": 0.5, "layers": [{"start": 0.2, "length": 0.4}]})",
         file + "field \"layers[0].length\": must be above 0 and end by the sound's end"},
        {R"({"length": 0.5, "layers": [{"start": 0.5}]})",
         file + "field \"layers[0].start\": starts at or after the sound's end"},
        {R"({"length": 0.5, "layers": [{"notes": [[0.4, 0.2, "C4"]]}]})",
         file + "field \"layers[0].notes[0]\": ends after the layer's end"},
        {R"({"length": 0.5, "layers": [{"notes": [[0, 0.2, "H4"]]}]})",
         file + "field \"layers[0].notes[0][2]\": expected a note name"},
        {R"({"length": 0.5, "layers": [{"notes": [[0, 0.2, 30000]]}]})",
         file + "field \"layers[0].notes[0][2]\": must be above 0 and at most 20000 Hz, got 30000"},
        {R"({"length": 0.5, "layers": [{"notes": [[0, 0.2]]}]})",
         file + "field \"layers[0].notes[0]\": expected a note [time, length, pitch]"},
        {R"({"length": 0.5, "layers": [{"envelope": {"sustain": 2}}]})",
         file + "field \"layers[0].envelope.sustain\": must be from 0 to 1"},
        {R"({"length": 0.5, "layers": [{"filter": {"cutoffEnd": 0}}]})",
         file + "field \"layers[0].filter.cutoffEnd\": must be above 0"},
        {R"({"length": 0.5, "layers": []})", file + "field \"layers\": a sound needs at least one layer"},
        {R"({"length": 0.5, "layers": [{}], "volume": 1})", file + "unknown field \"volume\""},
        {R"({"length": 0, "layers": [{}]})", file + "field \"length\": must be from 0.01 to 60"},
        {R"({"length": 0.5, "layers": [{}],)", "assets/sounds/bad.sound: does not parse"},
    };
    for (const FaultCase& c : cases)
    {
        SCOPED_TRACE(c.body);
        assets.Write("sounds/bad.sound", c.body);
        ks::Resources::SetRoot(assets.Path());  // forgets the last one
        // Fresh for each case, so that a message left by an earlier one cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(ks::SoundFiles::Load("sounds/bad.sound", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ks::SoundFiles::Load("sounds/missing.sound", &error));
    EXPECT_NE(error.find("assets/sounds/missing.sound"), std::string::npos) << "[" << error << "]";
}

TEST(NoteFrequency, NamesReadAsEqualTemperament)
{
    // A4 is 440 Hz and each semitone multiplies by 2^(1/12): C4 lies nine below, 440 * 2^(-9/12) =
    // 261.626. C#4 and Db4 are the same key and the same pitch.
    const std::vector<std::pair<std::string, float>> cases = {
        {"A4", 440.0f}, {"A5", 880.0f}, {"C4", 261.626f}, {"C#4", 277.183f},
        {"Db4", 277.183f}, {"Eb3", 155.563f}, {"B0", 30.868f}};
    for (const auto& [name, hz] : cases)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ks::NoteFrequency(name));
        EXPECT_NEAR(*ks::NoteFrequency(name), hz, 0.01f);
    }
    // Refused are an empty name, a missing octave, a lower-case letter, a letter outside A to G, a
    // second sharp, octave 9 and a second octave digit.
    for (const char* bad : {"", "A", "a4", "H2", "A#", "A9", "C##4", "A44"})
    {
        EXPECT_FALSE(ks::NoteFrequency(bad)) << bad;
    }
}

}  // namespace
