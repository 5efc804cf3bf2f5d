// The traps' test ground: an engine, an assets folder holding the game's
// animations and templates with a settings asset of known trapped-jump
// values, and helpers that build the pieces the traps work on.
#pragma once

#include <string_view>

#include "platform/engine/scene_object.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace traps_testing
{

class TrapFixture : public ks::testing::EngineFixture
{
protected:
    // Blinks 3 of 0.1 s to red; a jump 6 long, 2 high, 1 s; a 0.5 s turn;
    // a 0.3 s shake.
    void SetUp() override;
    void TearDown() override;

    // The root of a fresh copy of the template at path (inside the assets
    // folder); fails the test when it does not build.
    ks::SceneObject& Make(std::string_view path);

    ks::testing::AssetFolder assets;
};

}  // namespace traps_testing
