// LevelsSettings: the level catalogue, a settings asset of its own that
// GameSettings refers to. Level number 1 is the first entry of Levels.
//
//     const LevelsSettings& catalogue = *GameSettings::Instance().LevelsSettings;
//     const LevelData& first = catalogue[1];   // level 1; 0 and below give it too
//     int levels = catalogue.Count();
#pragma once

#include <vector>

#include "game/level_data.h"
#include "platform/engine/field.h"

struct LevelsSettings
{
    std::vector<LevelData> Levels;

    int Count() const { return static_cast<int>(Levels.size()); }
    // The entry at position max(levelId - 1, 0); a position at or past Count
    // (an empty catalogue included) throws std::out_of_range.
    const LevelData& operator[](int levelId) const;
};

void Describe(ks::Fields<LevelsSettings>& f);
