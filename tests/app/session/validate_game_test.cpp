/*
 * Checks app::ValidateGame from two sides: a copy of the shipped assets with one file broken must
 * give the fault listed for that break, and the shipped assets themselves must give none. The
 * table of breaks drives a parameterised test, so a new row is a new test without further code. A
 * row's path goes from the copy through Break into ValidateGame, and its expected text is then
 * looked for in the returned faults. Both tests end by resetting the root of ks::Resources, which
 * is shared by the whole process and would otherwise carry over into later tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session/run.h"
#include "platform/engine/resources.h"
#include "support/asset_folder.h"

namespace
{

using ks::testing::BrokenFile;

// Builds scene text nested 10000 objects deep, each pass opening one object and one "children"
// array inside the previous one. Nothing is ever closed, so the expected "nested deeper than 256
// levels" can only be reported by a parser that checks depth while reading, before it reaches the
// end of the text.
std::string DeepScene()
{
    std::string text = R"({"objects": [)";
    for (int level = 0; level < 10000; ++level)
    {
        text += R"({"name": "A", "children": [)";
    }
    return text;
}

// Must stay above the table: objects in one source file are initialised in order, and a row takes
// c_str() of this string. As a namespace-scope constant it also keeps those characters alive while
// the tests run.
const std::string DEEP_SCENE = DeepScene();

// Each of these once passed --validate with "0 faults".
const BrokenFile BREAKS[] = {
    {"MissingClip", "animations/figure_walk.clip", nullptr, nullptr,
     "assets/animations/thief.controller: field \"states[1].clip\": "
     "assets/animations/figure_walk.clip: no such file"},
    {"BrokenClip", "animations/spike_strip.clip", nullptr, "{",
     "animations/spike_strip.clip: does not parse"},
    {"ClipOfLengthZero", "animations/figure_scuffle.clip", "\"length\": 0.5", "\"length\": 0",
     "animations/figure_scuffle.clip: field \"length\": must be above 0, got 0"},
    {"MissingController", "animations/policeman.controller", nullptr, nullptr,
     "component Animator: field \"controller\": assets/animations/policeman.controller: no such "
     "file"},
    {"BrokenController", "animations/thief.controller", nullptr, "{",
     "animations/thief.controller: does not parse"},
    {"MissingLayerTable", "resources/physics_layers.json", nullptr, nullptr,
     "assets/resources/physics_layers.json: no such file"},
    {"BrokenLayerTable", "resources/physics_layers.json", nullptr, "[]",
     "assets/resources/physics_layers.json: layers: expected an array"},
    {"MissingGameSettings", "resources/GameSettings.asset", nullptr, nullptr,
     "assets/resources: no GameSettings asset loads; the game cannot start"},
    {"MissingGameSounds", "resources/GameSounds.asset", nullptr, nullptr,
     "assets/resources/GameSounds.asset: no GameSounds asset loads from it or any other file; "
     "the game plays without sounds"},
    {"MissingSkinCatalogue", "resources/SkinCatalogue.asset", nullptr, nullptr,
     "assets/resources/SkinCatalogue.asset: no SkinCatalogue asset loads from it or any other "
     "file; the shop has nothing to sell"},
    {"MissingMainScene", "scenes/Main.scene", nullptr, nullptr, "assets/scenes: no scene \"Main\""},
    {"MissingLoadingScene", "scenes/Loading.scene", nullptr, nullptr,
     "assets/scenes: no scene \"Loading\""},
    {"MissingLevelScene", "scenes/levels/Level_2_Thief.scene", nullptr, nullptr,
     "assets/resources/LevelsSettings.asset: field \"Levels[1].ThiefScene\": no scene file "
     "\"scenes/levels/Level_2_Thief.scene\""},
    {"CataloguePathToNoFile", "resources/LevelsSettings.asset", "levels/Level_1.scene",
     "levels/Level_99.scene",
     "assets/resources/LevelsSettings.asset: field \"Levels[0].Scene\": no scene file "
     "\"scenes/levels/Level_99.scene\""},
    {"EmptyCatalogue", "resources/LevelsSettings.asset", nullptr,
     R"({"type": "LevelsSettings", "fields": {"Levels": []}})",
     "assets/resources/LevelsSettings.asset: field \"Levels\": the catalogue is empty"},
    {"NegativeStealingTime", "resources/GameSettings.asset", "\"Time\": 2.5", "\"Time\": -2.5",
     "assets/resources/GameSettings.asset: asset GameSettings: field "
     "\"StealingStateSettings.Time\": must be at least 0, got -2.5"},
    {"NegativeBouncerTime", "resources/BouncersSettings.asset", "\"ScaleTime\": 0.35",
     "\"ScaleTime\": -0.35",
     "assets/resources/BouncersSettings.asset: asset BouncersSettings: field \"ScaleTime\": must "
     "be at least 0, got -0.35"},
    {"SelfInstancingTemplate", "templates/effects/Dust.template", nullptr,
     R"({"name": "Dust", "children": [{"template": "templates/effects/Dust.template"}]})",
     "field \"template\": assets/templates/effects/Dust.template contains itself"},
    {"UnknownAssetType", "resources/DebugSettings.asset", "\"DebugSettings\"", "\"DebugSetings\"",
     "assets/resources/DebugSettings.asset: field \"type\": unknown asset type \"DebugSetings\""},
    {"DeeplyNestedScene", "scenes/levels/Location_1.scene", nullptr, DEEP_SCENE.c_str(),
     "assets/scenes/levels/Location_1.scene: does not parse: nested deeper than 256 levels"},
};

class ValidateGameTest : public ::testing::TestWithParam<BrokenFile>
{
protected:
    // Runs after a failed assertion too, and before the assets member is destroyed, so the root is
    // reset while the folder still exists.
    ~ValidateGameTest() override { ks::Resources::SetRoot({}); }

    // GoogleTest builds a new fixture for each row, so one row's break never reaches another's
    // copy.
    ks::testing::AssetFolder assets;
};

TEST_P(ValidateGameTest, ReportsTheBrokenFile)
{
    const BrokenFile& broken = GetParam();
    assets.CopyShippedAssets();
    // Stops the row here if the break could not be made, because the search below would then say
    // nothing about it.
    ASSERT_TRUE(assets.Break(broken));
    const std::vector<std::string> faults = app::ValidateGame(assets.Path());
    bool found = false;
    for (const std::string& fault : faults)
    {
        // One match anywhere is enough: a broken file may cause further faults, and a row may give
        // only part of the message, leaving out its beginning.
        found = found || fault.find(broken.fault) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected a fault with: " << broken.fault << "\ngot:\n"
                       << ::testing::PrintToString(faults);
}

// The row's name becomes the end of the test's name, as in
// OneFileBroken/ValidateGameTest.ReportsTheBrokenFile/MissingClip, so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(OneFileBroken, ValidateGameTest, ::testing::ValuesIn(BREAKS),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ValidateGame, TheShippedAssetsHaveNoFault)
{
    const std::vector<std::string> faults = app::ValidateGame(KICKSTAND_ASSETS_DIR);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // There is no fixture to reset the root here; the check above is an EXPECT, which lets a
    // failing test still reach this line.
    ks::Resources::SetRoot({});
}

}  // namespace
