/*
 * Describes the sound asset's fields with their permitted ranges, and plays one sound chosen by
 * pointer to member. Playing goes through Heard(), which looks the asset up on each call, so
 * callers need no checks of their own.
 */
#include "game/game_sounds.h"

void Describe(ks::Fields<GameSounds>& f)
{
    f.Field("Footstep", &GameSounds::Footstep);
    // The minimum stays above zero, so a stride always covers some distance.
    f.Field("FootstepStride", &GameSounds::FootstepStride, {.min = 0.05, .max = 10.0});
    f.Field("StealTick", &GameSounds::StealTick);
    f.Field("StealTicks", &GameSounds::StealTicks, {.min = 1, .max = 100});
    f.Field("StealTickPitchRise", &GameSounds::StealTickPitchRise, {.min = 0.0, .max = 3.0});
    f.Field("Bell", &GameSounds::Bell);
    f.Field("AlarmSting", &GameSounds::AlarmSting);
    f.Field("CalmTone", &GameSounds::CalmTone);
    f.Field("ArrestScuffle", &GameSounds::ArrestScuffle);
    f.Field("BicycleWhirr", &GameSounds::BicycleWhirr);
    f.Field("WhirrPitchAtRest", &GameSounds::WhirrPitchAtRest, {.min = 0.1, .max = 4.0});
    f.Field("WhirrPitchAtFullSpeed", &GameSounds::WhirrPitchAtFullSpeed, {.min = 0.1, .max = 4.0});
    f.Field("CarCrash", &GameSounds::CarCrash);
    f.Field("Splash", &GameSounds::Splash);
    f.Field("SpikePop", &GameSounds::SpikePop);
    f.Field("PedestrianCry", &GameSounds::PedestrianCry);
    f.Field("Coin", &GameSounds::Coin);
    f.Field("CoinLineGap", &GameSounds::CoinLineGap, {.min = 0.0, .max = 10.0});
    // In semitones, so 36 is three octaves; 0 is allowed and leaves a line no steps to climb.
    f.Field("CoinLineSteps", &GameSounds::CoinLineSteps, {.min = 0, .max = 36});
    f.Field("Siren", &GameSounds::Siren);
    f.Field("TruckEngine", &GameSounds::TruckEngine);
    f.Field("WinJingle", &GameSounds::WinJingle);
    f.Field("FailJingle", &GameSounds::FailJingle);
    f.Field("Tap", &GameSounds::Tap);
}

const GameSounds* GameSounds::Heard()
{
    // The audio system is checked first: without one, TryInstance() is not called at all.
    return ks::AudioSystem::Current() != nullptr ? TryInstance() : nullptr;
}

ks::Voice PlayGameSound(GameSound sound, const ks::PlayDesc& play)
{
    const GameSounds* sounds = GameSounds::Heard();
    // Both checks guard the member access; a null selector gives a default Voice, just as missing
    // sounds do. With &GameSounds::Bell, sounds->*sound is sounds->Bell.
    return sounds != nullptr && sound != nullptr ? ks::PlaySound(sounds->*sound, play) : ks::Voice();
}

namespace
{
const ks::AssetType<GameSounds> GAME_SOUNDS_ASSET("GameSounds");
}
