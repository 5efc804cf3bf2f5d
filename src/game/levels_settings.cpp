/*
 * Turns a one-based level number into a catalogue entry and registers the catalogue as an asset
 * type with its one authored field.
 */
#include "game/levels_settings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/resources.h"

const LevelData& LevelsSettings::operator[](int levelId) const
{
    // Levels 0 and 1 both give position 0; with five entries level 6 gives position 5 and throws.
    const int position = std::max(levelId - 1, 0);
    if (position >= Count())
    {
        throw std::out_of_range("level " + std::to_string(levelId) + " is past the catalogue's " +
                                std::to_string(Count()) + " levels");
    }
    return Levels[static_cast<std::size_t>(position)];
}

void Describe(ks::Fields<LevelsSettings>& f)
{
    f.Field("Levels", &LevelsSettings::Levels);
}

namespace
{
const ks::AssetType<LevelsSettings> LEVELS_SETTINGS_ASSET("LevelsSettings");
}
