// LevelBuilder: the loader of the "Loading" scene. When it is created it
// picks the level to play, records it for the rest of the game and loads the
// level's scenes next to its own:
//
//  1. initialises the event-analytics SDK;
//  2. chooses the level: in a development run with DebugSettings.IsEnable,
//     the catalogue entry DebugSettings.Index + 1; otherwise the stored
//     PlayerData level wrapped into the catalogue;
//  3. sets CurrentLevel and CurrentLevelData (before any load starts);
//  4. loads, additively and in this order, "Main", the level's Location,
//     its Scene and its ThiefScene, and waits for all four;
//  5. makes the location scene the active scene.
//
// Before all this it says, once for each resource store, which of the assets
// the game plays on without (its sounds, the shop's catalogue) no file
// provides (MissingPlayableAssets, game_data_check.h).
//
// A failure anywhere ends the sequence with one line in the error log, also
// kept as LoadFault().
//
//     LevelBuilder::GetNormalizedLevel(6)   // 1 with five levels
//     LevelBuilder::GetLoop(10)             // 2 with five levels
//     LevelBuilder::GetLevelName("scenes/Level_1.scene")   // "Level_1"
//
// The wrapping helpers read the catalogue through GameSettings; with an
// empty catalogue they throw std::out_of_range.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/level_data.h"
#include "game/levels_settings.h"
#include "platform/async/task.h"
#include "platform/engine/component.h"

class LevelBuilder : public ks::Component
{
public:
    // The level number chosen at the last load, before wrapping; 0 until set.
    static int CurrentLevel() { return currentLevel; }
    // The record of the level being played; null until a level was chosen.
    static const LevelData* CurrentLevelData();

    // Wraps a level number into 1..Count: 6 of five levels is 1, 0 is 5.
    static int GetNormalizedLevel(int currentLevel);
    // The pass through the catalogue a level number is in: ceil(level / Count).
    static int GetLoop(int currentLevel);
    // The scene name in an asset path: the last "/" piece without ".scene"
    // (empty for a path ending in "/"). An empty path, a reference naming no
    // scene, is returned as it is, with a warning.
    static std::string GetLevelName(std::string_view path);
    // The scene name of the catalogue entry that level number plays.
    static std::string GetLevelName(int currentLevel);

    // Why the last load could not bring the level up (the error line it
    // wrote); empty while it runs and once it has succeeded. The app ends a
    // run that cannot start its level with it.
    static const std::string& LoadFault() { return loadFault; }

    // Back to the state of a fresh process: nothing chosen. Tests use it.
    static void ClearCurrentLevel();

private:
    void Awake() override;

    // The whole loading sequence; takes nothing of the component, so that
    // it may run on after the component is gone.
    static ks::Task<> LoadLevel();
    // Steps 2 and 3: throws std::out_of_range past the catalogue.
    static const LevelData& ChooseLevel();
    static const LevelsSettings& Catalogue();

    static inline int currentLevel = 0;
    static inline std::optional<LevelData> currentLevelData;
    static inline std::string loadFault;
};
