/*
 * Checks how clip and controller files load: a faulty file yields a null pointer and a precise
 * message, a good one an object whose clips are shared. The faults form a table run through a
 * single parameterised test, which writes the file, makes its folder the resource root and calls
 * the matching loader. The root has to be set before loading, since the paths are relative to it.
 */
#include "platform/animation/animation_files.h"

#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "support/asset_folder.h"

namespace ks
{
namespace
{

// One faulty file and the complete message expected for it. The texts are compared for equality,
// so rewording an error in the loader means changing its row here as well.
struct FaultCase
{
    // The ending selects the loader: a name ending in .clip goes to LoadClip, anything else to
    // LoadController.
    const char* file;
    const char* text;
    const char* message;
};

class AnimationFileFaults : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(AnimationFileFaults, NameTheFileAndTheField)
{
    const FaultCase& c = GetParam();
    ks::testing::AssetFolder assets;
    // A valid clip is present in each case, so the controller with the unknown target state gets
    // past its clip reference and fails at the transition.
    assets.Write("animations/ok.clip", R"({"name": "Ok", "tracks": []})");
    assets.Write(c.file, c.text);
    Resources::SetRoot(assets.Path());
    std::string error;
    const bool isClip = std::string_view(c.file).ends_with(".clip");
    const bool loaded = isClip ? AnimationFiles::LoadClip(c.file, &error) != nullptr
                               : AnimationFiles::LoadController(c.file, &error) != nullptr;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error, c.message);
}

// A key is a pair of time and value, so keys[0][1] names the value of the first key. Clip names in
// a controller are resolved against the controller's own folder: missing.clip in
// animations/b.controller is looked for as animations/missing.clip.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationFileFaults,
    ::testing::Values(
        FaultCase{
            "animations/a.clip",
            R"({"name": "A", "tracks": [{"path": "Leg", "channel": "twist", "keys": [[0, [0, 0, 0]]]}]})",
            "assets/animations/a.clip: field \"tracks[0].channel\": expected one of \"position\", "
            "\"eulerAngles\", \"rotation\", \"scale\", got \"twist\""},
        FaultCase{
            "animations/a.clip",
            R"({"name": "A", "tracks": [{"path": "Leg", "keys": [[1, [0, 0, 0]], [0, [1, 1, 1]]]}]})",
            "assets/animations/a.clip: field \"tracks[0].keys[1]\": keys must be in time order"},
        FaultCase{"animations/a.clip",
                  R"({"name": "A", "tracks": [{"path": "Leg", "keys": [[0, [0, 0]]]}]})",
                  "assets/animations/a.clip: field \"tracks[0].keys[0][1]\": expected a list of 3 "
                  "numbers, got [0,0]"},
        FaultCase{"animations/a.clip", R"({"name": "A", "tracks": [{"path": "Leg", "keys": []}]})",
                  "assets/animations/a.clip: field \"tracks[0].keys\": a track needs at least one "
                  "key"},
        FaultCase{"animations/a.clip", R"({"name": "A", "loop": true})",
                  "assets/animations/a.clip: unknown field \"loop\""},
        FaultCase{"animations/b.controller",
                  R"({"name": "B", "states": [{"name": "S", "clip": "missing.clip"}]})",
                  "assets/animations/b.controller: field \"states[0].clip\": "
                  "assets/animations/missing.clip: no such file"},
        FaultCase{"animations/b.controller",
                  R"({"name": "B", "states": [{"name": "S", "clip": "ok.clip"}],
                      "transitions": [{"from": "S", "to": "T", "atEnd": true}]})",
                  "assets/animations/b.controller: controller \"B\": a transition leads to "
                  "\"T\", which is not one of its states"}));

TEST(AnimationFiles, LoadsOnceAndSharesTheClip)
{
    ks::testing::AssetFolder assets;
    // The authored length 2 lies past the last key at 1, so a length of 2 below can only come from
    // the field. The two rotation keys use both accepted forms, three numbers and four.
    assets.Write("animations/wave.clip",
                 R"({"name": "Wave", "looping": true, "length": 2,
                     "tracks": [{"path": "Arm", "channel": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0, 1]]]}]})");
    assets.Write(
        "animations/waver.controller",
        R"({"name": "Waver", "states": [{"name": "Wave", "clip": "wave.clip", "speed": 2}]})");
    Resources::SetRoot(assets.Path());
    const auto clip = AnimationFiles::LoadClip("animations/wave.clip");
    const auto controller = AnimationFiles::LoadController("animations/waver.controller");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(controller, nullptr);
    // This compares pointers: the path given directly and the one relative to the controller must
    // lead to the same object, not to two equal copies.
    EXPECT_EQ(controller->States()[0].clip, clip);
    EXPECT_FLOAT_EQ(controller->States()[0].speed, 2.0f);
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
    EXPECT_TRUE(clip->Looping());
}

}  // namespace
}  // namespace ks
