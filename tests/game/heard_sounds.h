// Sound under test: a recording null backend and an audio system on the
// test's engine, so a test can ask which of the game's sounds were played
// and where. A fixture whose assets folder is its own gets the shipped
// sounds and their GameSounds asset copied in with ShipSoundsInto.
//
//     game_test::HeardSounds heard{engine};
//     ... play ...
//     EXPECT_EQ(heard.Plays("bicycle_bell").size(), 1u);
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "support/asset_folder.h"

namespace game_test
{

class HeardSounds
{
public:
    explicit HeardSounds(ks::Engine& engine) : audio(engine, backend) {}

    // The Play requests of a shipped sound, by its name ("coin" for
    // assets/sounds/coin.sound), oldest first.
    std::vector<ks::AudioRequest> Plays(std::string_view name) const;
    // Every Play request, oldest first.
    std::vector<ks::AudioRequest> AllPlays() const;

    // Copies the shipped sounds and their GameSounds asset into folder (the
    // resources must be pointed at it again to see them).
    static void ShipSoundsInto(const ks::testing::AssetFolder& folder);

    ks::NullAudioBackend backend{{.record = true}};
    ks::AudioSystem audio;
};

}  // namespace game_test
