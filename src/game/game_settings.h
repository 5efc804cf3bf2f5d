// GameSettings: the settings asset holding one tuning record per subsystem
// and the reference to the level catalogue. Every component reads its record
// through GameSettings::Instance() at the moment of use, never caching it:
//
//     const float catchTime = GameSettings::Instance().PolicemanSettings.CatchTime;
//
// The records are plain structs kept next to the component that reads them;
// their values are authored in assets/resources/GameSettings.asset, and a
// record left out of the file keeps its construction defaults.
#pragma once

#include "actors/policeman_settings.h"
#include "game/haptics_settings.h"
#include "game/levels_settings.h"
#include "hazards/police_follower_settings.h"
#include "hazards/trapped_settings.h"
#include "platform/engine/resources.h"
#include "platform/engine/singleton_asset.h"
#include "runner/fail_state_settings.h"
#include "runner/landing_settings.h"
#include "runner/move_in_car_settings.h"
#include "runner/runner_settings.h"
#include "thief/run_away_settings.h"
#include "thief/stealing_state_settings.h"

class GameSettings : public ks::SingletonAsset<GameSettings>
{
public:
    // The members carry their types' names; the qualified type names keep
    // each declaration's meaning the same inside the class.
    ks::AssetRef<::LevelsSettings> LevelsSettings;
    Thief::StealingStateSettings StealingStateSettings;
    ::PolicemanSettings PolicemanSettings;
    Thief::RunAwaySettings RunAwaySettings;
    Runner::RunnerSettings RunnerSettings;
    ::PoliceFollowerSettings PoliceFollowerSettings;
    ::TrappedSettings TrappedSettings;
    Runner::LandingSettings LandingSettings;
    Runner::MoveInCarSettings MoveInCarSettings;
    Runner::FailStateSettings FailStateSettings;
    ::HapticsSettings HapticsSettings;
};

void Describe(ks::Fields<GameSettings>& f);
