/*
 * Plays the game once for each row of a table of broken asset files and checks that the first
 * error logged explains the fault. Each run copies the shipped assets to a folder of its own,
 * breaks one file there, points the resource root at the copy and lets the bot play from the
 * loading scene. The breaking must come before the root is set and the scene is loaded, or the
 * game could read the intact file. Whether the level is won does not matter, only what the error
 * log holds afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/bot_play_fixture.h"
#include "game/heard_sounds.h"
#include "platform/debug_log.h"
#include "platform/engine/resources.h"
#include "support/asset_folder.h"

namespace
{

using ks::testing::BrokenFile;

// Most of these once wrote a line naming only a scene or a type, a path
// relative to some other folder, no field, or nothing at all; the rest stand
// for the other loaders (sounds, templates, the layer table, asset limits).
const BrokenFile BREAKS[] = {
    {"MissingMainScene", "scenes/Main.scene", nullptr, nullptr,
     "Scene \"Main\" couldn't be loaded: no file \"Main.scene\" under assets/"},
    {"EmptyCatalogue", "resources/LevelsSettings.asset", nullptr,
     R"({"type": "LevelsSettings", "fields": {"Levels": []}})",
     "LevelBuilder: assets/resources/LevelsSettings.asset: field \"Levels\": the catalogue is "
     "empty"},
    {"MissingGameSettings", "resources/GameSettings.asset", nullptr, nullptr,
     "LevelBuilder: no GameSettings asset loads from assets/resources"},
    {"AssetOfAnotherType", "resources/GameSettings.asset", "\"LevelsSettings.asset\"",
     "\"GameSounds.asset\"",
     "assets/resources/GameSettings.asset: asset GameSettings: field \"LevelsSettings\": "
     "assets/resources/GameSounds.asset: is a GameSounds asset, not a LevelsSettings"},
    {"AssetThatIsNot", "resources/GameSettings.asset", "\"LevelsSettings.asset\"",
     "\"Levels.asset\"",
     "assets/resources/GameSettings.asset: asset GameSettings: field \"LevelsSettings\": "
     "assets/resources/Levels.asset: no such asset"},
    {"UnknownAssetType", "resources/DebugSettings.asset", "\"DebugSettings\"", "\"DebugSetings\"",
     "assets/resources/DebugSettings.asset: field \"type\": unknown asset type \"DebugSetings\""},
    {"SelfInstancingTemplate", "templates/effects/Dust.template", nullptr,
     R"({"name": "Dust", "children": [{"template": "templates/effects/Dust.template"}]})",
     "assets/templates/effects/Dust.template: object \"Dust/(template instance)\": field "
     "\"template\": assets/templates/effects/Dust.template contains itself"},
    {"MissingClip", "animations/figure_walk.clip", nullptr, nullptr,
     "assets/templates/traps/parts/TrapPoliceman.template: object \"Policeman\": component "
     "Animator: field \"controller\": assets/animations/policeman.controller: field "
     "\"states[1].clip\": assets/animations/figure_walk.clip: no such file"},
    {"BrokenClip", "animations/spike_strip.clip", nullptr, "{",
     "assets/templates/traps/Spikes.template: object \"Spikes/Strip Holder\": component "
     "ClipPlayer: field \"clip\": assets/animations/spike_strip.clip: does not parse"},
    {"BrokenSound", "sounds/coin.sound", nullptr, "{",
     "assets/resources/GameSounds.asset: asset GameSounds: field \"Coin\": "
     "assets/sounds/coin.sound: does not parse"},
    {"MissingTemplate", "templates/police/RunningPoliceman.template", nullptr, nullptr,
     "assets/scenes/Main.scene: object \"Police Follower\": component PoliceFollower: field "
     "\"policemanTemplate\": assets/templates/police/RunningPoliceman.template: no such file"},
    {"MissingLayerTable", "resources/physics_layers.json", nullptr, nullptr,
     "assets/resources/physics_layers.json: no such file"},
    {"MissingGameSounds", "resources/GameSounds.asset", nullptr, nullptr,
     "assets/resources/GameSounds.asset: no GameSounds asset loads from it or any other file; "
     "the game plays without sounds"},
    {"BrokenGameSounds", "resources/GameSounds.asset", "\"StealTicks\": 10", "\"StealTicks\": 0",
     "assets/resources/GameSounds.asset: asset GameSounds: field \"StealTicks\": must be "
     "from 1 to 100, got 0"},
    {"MissingSkinCatalogue", "resources/SkinCatalogue.asset", nullptr, nullptr,
     "assets/resources/SkinCatalogue.asset: no SkinCatalogue asset loads from it or any other "
     "file; the shop has nothing to sell"},
    {"BrokenSkinCatalogue", "resources/SkinCatalogue.asset", nullptr, "{",
     "assets/resources/SkinCatalogue.asset: does not parse"},
    {"NegativeBouncerTime", "resources/BouncersSettings.asset", "\"ScaleTime\": 0.35",
     "\"ScaleTime\": -0.35",
     "assets/resources/BouncersSettings.asset: asset BouncersSettings: field \"ScaleTime\": must "
     "be at least 0, got -0.35"},
};

// The shipped game, with one file broken, played by the bot through its
// first level (as far as it gets), with sound.
class BrokenAssetsInPlayTest : public shell_test::BotPlayFixture,
                               public ::testing::WithParamInterface<BrokenFile>
{
protected:
    // Takes the engine of the base fixture, which is already built when the members are.
    // GoogleTest makes a new fixture for each row, so neither the sounds heard nor the broken
    // folder carries over to the next one.
    game_test::HeardSounds heard{engine};
    ks::testing::AssetFolder assets;
};

TEST_P(BrokenAssetsInPlayTest, TheFirstErrorNamesTheFileUnderAssetsTheObjectAndTheField)
{
    const BrokenFile& broken = GetParam();
    assets.CopyShippedAssets();
    // A row with two texts swaps the first for the second, as when StealTicks goes from 10 to 0
    // and the error ends in "got 0". A row with only the second text replaces the whole file, and
    // a row with neither removes it. The test stops if the break fails, since an intact game would
    // prove nothing.
    ASSERT_TRUE(assets.Break(broken));
    ks::Resources::SetRoot(assets.Path());
    engine.Scenes().LoadSceneAsync("Loading");
    // The result is dropped on purpose, because some faults still let the bot win and others leave
    // nothing to play. With no game root the state reads as Default, so such a run lasts the full
    // 5400 frames, 90 seconds of play.
    PlayUntil(GameRoot::States::Win, 60 * 90);
    const std::vector<std::string> errors = log.Texts(ks::LogChannel::Error);
    // This has to be an ASSERT, because front() below is undefined on an empty vector.
    ASSERT_FALSE(errors.empty()) << "the game said nothing of the broken file";
    // Only the first error counts, since later ones may just follow from it. The row's text may be
    // part of a longer message, so it is searched for and not compared whole.
    EXPECT_NE(errors.front().find(broken.fault), std::string::npos)
        << "expected: " << broken.fault << "\ngot:\n"
        << ::testing::PrintToString(errors);
}

// The row's name becomes the end of the test's name, so it must be unique in the table and use
// only letters, digits and underscores. A single row can then be picked with a filter such as
// *MissingClip.
INSTANTIATE_TEST_SUITE_P(OneFileBroken, BrokenAssetsInPlayTest, ::testing::ValuesIn(BREAKS),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
