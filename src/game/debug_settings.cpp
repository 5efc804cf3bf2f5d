/*
 * Binds the level override's two fields, with Index held to a minimum of 0.
 */
#include "game/debug_settings.h"

void Describe(ks::Fields<DebugSettings>& f)
{
    f.Field("IsEnable", &DebugSettings::IsEnable);
    f.Field("Index", &DebugSettings::Index, {.min = 0});
}

namespace
{
const ks::AssetType<DebugSettings> DEBUG_SETTINGS_ASSET("DebugSettings");
}
