/*
 * Runs ValidateAssets over small asset trees and compares the whole list of fault strings it
 * returns, so a missing, extra, reordered or reworded fault fails the test. A tree is written
 * through AssetFolder and then validated by its path. The tests that build a tree clear the
 * resource root at the end, so that it does not carry over into later tests.
 */
#include "platform/engine/validate.h"

#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "platform/engine/scene_test_components.h"
#include "support/asset_folder.h"

namespace ks::testing
{
namespace
{

TEST(ValidateAssets, ReportsEveryFaultOfEveryKindAtOnce)
{
    AssetFolder assets;
    // Sound files stand beside the broken ones and must add nothing to the list.
    assets.Write("resources/physics_layers.json", R"({"layers": [{"index": 0, "name": "Default"}]})");
    assets.Write("resources/Broken.asset", R"({"type": "Nothing"})");
    assets.Write("templates/Good.template",
                 R"({"name": "Good", "components": [{"type": "Probe"}]})");
    assets.Write("templates/Bad.template", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    assets.Write("scenes/Good.scene", R"({"objects": [{"template": "templates/Good.template"}]})");
    assets.Write("scenes/Bad.scene", R"({"objects": [{"name": "A",
        "components": [{"type": "Probe", "fields": {"partner": "B"}}]}]})");
    // A lone brace ends after one character, which is why the parse error is expected at column 2.
    assets.Write("scenes/Worse.scene", "{");
    // The journal is shared, so entries left by an earlier test would spoil the check below that
    // it stayed empty.
    Journal().clear();

    const std::vector<std::string> faults = ValidateAssets(assets.Path());
    // Order counts here: resources come first, then templates, then scenes, with Bad before Worse.
    // Four faults from four files also show that one broken file does not stop the search.
    EXPECT_EQ(faults,
              (std::vector<std::string>{
                  "assets/resources/Broken.asset: field \"type\": unknown asset type \"Nothing\"",
                  "assets/templates/Bad.template: object \"Bad\": unknown component \"Nope\"",
                  "assets/scenes/Bad.scene: object \"A\": component Probe: field \"partner\": no "
                  "object \"B\" in this file",
                  "assets/scenes/Worse.scene: does not parse: parse error at line 1, column 2: "
                  "syntax error while parsing object key - unexpected end of input; expected "
                  "string literal",
              }));
    EXPECT_TRUE(Journal().empty()) << "nothing of the game ran";
    Resources::SetRoot({});
}

// A missing clip is named in the file that sets it, by the object's whole
// path there: in the template for the template's own value, in the scene
// for a value the scene sets inside an instance of it.
TEST(ValidateAssets, AMissingClipIsNamedInTheFileThatSetsIt)
{
    AssetFolder assets;
    assets.Write("resources/physics_layers.json", R"({"layers": [{"index": 0, "name": "Default"}]})");
    assets.Write("templates/Figure.template", R"({"name": "Figure", "children": [{"name": "Body",
        "components": [{"type": "ClipPlayer", "fields": {"clip": "animations/gone.clip"}}]}]})");
    // The instance is renamed, so its path in the scene reads Crowd/Walker/Body, with Walker in
    // place of Figure. The template's own missing clip is expected once, under the template, and
    // not again for this instance.
    assets.Write("scenes/Street.scene", R"({"objects": [{"name": "Crowd", "children": [
        {"template": "templates/Figure.template", "name": "Walker",
         "overrides": [{"object": "Body", "component": "ClipPlayer",
                        "fields": {"clip": "animations/lost.clip"}}]}]}]})");

    EXPECT_EQ(ValidateAssets(assets.Path()),
              (std::vector<std::string>{
                  "assets/templates/Figure.template: object \"Figure/Body\": component "
                  "ClipPlayer: field \"clip\": assets/animations/gone.clip: no such file",
                  "assets/scenes/Street.scene: object \"Crowd/Walker/Body\": component "
                  "ClipPlayer: field \"clip\": assets/animations/lost.clip: no such file",
              }));
    Resources::SetRoot({});
}

TEST(ValidateAssets, AMissingDirectoryIsOneFault)
{
    EXPECT_EQ(ValidateAssets("/nonexistent/assets"),
              std::vector<std::string>{"/nonexistent/assets: no such assets directory"});
}

}  // namespace
}  // namespace ks::testing
