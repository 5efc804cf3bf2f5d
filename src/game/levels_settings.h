// LevelsSettings: the level catalogue, a settings asset of its own that
// GameSettings refers to. Level number 1 is the first entry of Levels.
//
//     const LevelsSettings& catalogue = *GameSettings::Instance().LevelsSettings;
//     const LevelData& first = catalogue.Levels.front();
#pragma once

#include <vector>

#include "game/level_data.h"
#include "platform/engine/field.h"

struct LevelsSettings
{
    std::vector<LevelData> Levels;
};

void Describe(ks::Fields<LevelsSettings>& f);
