/*
 * Ties each settings record to the field name used for it in the asset, and declares the asset
 * type under its own name. The quoted names are independent of the C++ members: renaming a member
 * leaves them alone, while changing a string parts it from files already authored.
 */
#include "game/game_settings.h"

void Describe(ks::Fields<GameSettings>& f)
{
    f.Field("LevelsSettings", &GameSettings::LevelsSettings);
    f.Field("StealingStateSettings", &GameSettings::StealingStateSettings);
    f.Field("PolicemanSettings", &GameSettings::PolicemanSettings);
    f.Field("RunAwaySettings", &GameSettings::RunAwaySettings);
    f.Field("RunnerSettings", &GameSettings::RunnerSettings);
    f.Field("PoliceFollowerSettings", &GameSettings::PoliceFollowerSettings);
    f.Field("TrappedSettings", &GameSettings::TrappedSettings);
    f.Field("LandingSettings", &GameSettings::LandingSettings);
    f.Field("MoveInCarSettings", &GameSettings::MoveInCarSettings);
    f.Field("FailStateSettings", &GameSettings::FailStateSettings);
    f.Field("HapticsSettings", &GameSettings::HapticsSettings);
}

namespace
{
const ks::AssetType<GameSettings> GAME_SETTINGS_ASSET("GameSettings");
}
