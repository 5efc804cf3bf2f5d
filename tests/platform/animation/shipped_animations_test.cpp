// The game's own animation files: every one loads, names the states and
// parameters the game plays, and moves only joints of the figures' rig.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/animation/animation_files.h"
#include "platform/engine/resources.h"

namespace ks
{
namespace
{

// docs/animation.md: the joints of the thief, policeman and pedestrian, and
// the moving parts of the getaway car and the spike strip.
const std::set<std::string> RIG = {"Hips",
                                   "Hips/Spine",
                                   "Hips/Spine/Head",
                                   "Hips/Spine/LeftArm",
                                   "Hips/Spine/RightArm",
                                   "Hips/LeftLeg",
                                   "Hips/RightLeg",
                                   "Pickup",
                                   "Strip"};

// Points the resource root at the real assets directory, so these tests read the game's files and
// need no engine or scene.
class ShippedAnimations : public ::testing::Test
{
protected:
    void SetUp() override { Resources::SetRoot(KICKSTAND_ASSETS_DIR); }
};

// Loads whatever lies directly in the animations folder, so a new file is covered without being
// listed here.
TEST_F(ShippedAnimations, EveryFileLoadsAndMovesOnlyRigJoints)
{
    // Counted so that an empty folder fails the test instead of passing with nothing checked.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(KICKSTAND_ASSETS_DIR) / "animations"))
    {
        // The loaders take paths relative to the resource root, so the path is rebuilt from the
        // bare file name.
        const std::string path = "animations/" + entry.path().filename().string();
        std::string error;
        if (entry.path().extension() == ".clip")
        {
            const auto clip = AnimationFiles::LoadClip(path, &error);
            // An assertion that ends the test, since the clip is dereferenced below. The loader's
            // error text becomes the failure message.
            ASSERT_NE(clip, nullptr) << error;
            EXPECT_GT(clip->Length(), 0.0f) << path;
            for (const ClipTrack& track : clip->Tracks())
            {
                EXPECT_TRUE(RIG.contains(track.path)) << path << ": " << track.path;
            }
        }
        else
        {
            // Anything without the .clip extension is treated as a controller, so a stray file of
            // another kind in this folder makes the test fail.
            EXPECT_NE(AnimationFiles::LoadController(path, &error), nullptr) << error;
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

// States and parameters are looked up by string, so renaming one in a controller file would not
// break the build; this table catches it. A name that is added to or changed in the game has to be
// updated here as well.
TEST_F(ShippedAnimations, ControllersHaveTheNamesTheGamePlays)
{
    struct Need
    {
        const char* controller;
        std::vector<const char*> states;
        std::vector<const char*> parameters;
    };
    // An empty list means nothing of that kind is required: for the pedestrian only the "Walk"
    // parameter is checked.
    for (const Need& need :
         {Need{"animations/thief.controller", {"Riding", "Start Riding"}, {"Run"}},
          Need{"animations/policeman.controller", {"Use Spikes"}, {"Walk", "Run"}},
          Need{"animations/pedestrian.controller", {}, {"Walk"}}})
    {
        const auto controller = AnimationFiles::LoadController(need.controller);
        // Ends the test on a failed load, because the lookups below dereference the controller.
        ASSERT_NE(controller, nullptr) << need.controller;
        for (const char* state : need.states)
        {
            EXPECT_TRUE(controller->FindState(state)) << need.controller << ": " << state;
        }
        for (const char* parameter : need.parameters)
        {
            EXPECT_TRUE(controller->FindParameter(parameter))
                << need.controller << ": " << parameter;
        }
    }
}

}  // namespace
}  // namespace ks
