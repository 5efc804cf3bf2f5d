// GameSounds: the sounds of the game's events, each a `.sound` file named in
// assets/resources/GameSounds.asset, with the few numbers that shape how
// they are played (how often footsteps fall, how far a coin line climbs).
//
//     PlayGameSound(&GameSounds::Bell, {.position = bike.Position()});
//
// The game's flows call PlayGameSound at their events; it plays nothing when
// no audio system lives or the store holds no GameSounds (the logic tests'
// asset folders), so sound never changes what the game does.
#pragma once

#include "platform/audio/audio_system.h"
#include "platform/audio/sound.h"
#include "platform/engine/field.h"
#include "platform/engine/singleton_asset.h"

class GameSounds : public ks::SingletonAsset<GameSounds>
{
public:
    // The thief stage.
    ks::SoundRef Footstep;
    float FootstepStride = 0.7f;  // metres walked between two steps
    ks::SoundRef StealTick;
    int StealTicks = 10;           // ticks over a full steal bar, rising in pitch
    float StealTickPitchRise = 1.0f;  // octaves from the first tick to the last
    ks::SoundRef Bell;            // the theft is done
    ks::SoundRef AlarmSting;      // a policeman turns angry
    ks::SoundRef CalmTone;        // and calms down
    ks::SoundRef ArrestScuffle;

    // The ride.
    ks::SoundRef BicycleWhirr;
    float WhirrPitchAtRest = 0.6f;  // pitch at a standstill and at the ride's full speed
    float WhirrPitchAtFullSpeed = 1.25f;
    ks::SoundRef CarCrash;
    ks::SoundRef Splash;
    ks::SoundRef SpikePop;
    ks::SoundRef PedestrianCry;
    ks::SoundRef Coin;
    float CoinLineGap = 0.6f;     // seconds between pickups that still count as one line
    int CoinLineSteps = 12;       // semitones a line climbs at most
    ks::SoundRef Siren;
    ks::SoundRef TruckEngine;

    // The level's end and the interface.
    ks::SoundRef WinJingle;
    ks::SoundRef FailJingle;
    ks::SoundRef Tap;

    // The sounds while they can be heard: null without an audio system or
    // without the asset, so the logic tests never load them.
    static const GameSounds* Heard();
};

void Describe(ks::Fields<GameSounds>& f);

// One of the sounds above, as a trap names its hit.
using GameSound = ks::SoundRef GameSounds::*;

// The sound of one of the fields above, through the current audio system.
ks::Voice PlayGameSound(GameSound sound, const ks::PlayDesc& play = {});

// A looping voice held for as long as its owner lives: a routine that keeps
// one in a local stops it however the routine ends.
class HeldVoice
{
public:
    HeldVoice() = default;
    explicit HeldVoice(ks::Voice playing) : voice(playing) {}
    ~HeldVoice() { voice.Stop(); }
    HeldVoice(const HeldVoice&) = delete;
    HeldVoice& operator=(const HeldVoice&) = delete;
    HeldVoice& operator=(ks::Voice playing)
    {
        voice.Stop();
        voice = playing;
        return *this;
    }

    ks::Voice& operator*() { return voice; }
    ks::Voice* operator->() { return &voice; }

private:
    ks::Voice voice;
};
