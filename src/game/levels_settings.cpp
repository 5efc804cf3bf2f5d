#include "game/levels_settings.h"

#include "platform/engine/resources.h"

void Describe(ks::Fields<LevelsSettings>& f)
{
    f.Field("Levels", &LevelsSettings::Levels);
}

namespace
{
const ks::AssetType<LevelsSettings> LEVELS_SETTINGS_ASSET("LevelsSettings");
}
