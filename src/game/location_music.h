// LocationMusic: a location's own short looping tune, playing while its
// object is active (the location's scene is loaded) and stopping with it.
// The music group's volume and mute (the player's music toggle) apply.
//
//     {"type": "LocationMusic", "fields": {"Tune": "sounds/location_1_tune.sound"}}
#pragma once

#include "platform/audio/audio_system.h"
#include "platform/audio/sound.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"

class LocationMusic : public ks::Component
{
public:
    ks::SoundRef Tune;

    bool Playing() const { return playing.Playing(); }

protected:
    void OnEnable() override { playing = ks::PlaySound(Tune); }
    void OnDisable() override { playing.Stop(); }

private:
    ks::Voice playing;
};

void Describe(ks::Fields<LocationMusic>& f);
