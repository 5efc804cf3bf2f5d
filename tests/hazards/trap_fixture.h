// The traps' test ground: an engine, an assets folder holding the game's
// animations and templates with a settings asset of known trapped-jump
// values, and helpers that build the pieces the traps work on.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/color.h"
#include "platform/engine/scene_object.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

class PoliceFollower;

namespace Runner
{
class RunnerRoot;
}

namespace traps_testing
{

class TrapFixture : public ks::testing::EngineFixture
{
protected:
    // Blinks 3 of 0.1 s to red; a jump 6 long, 2 high, 1 s; a 0.5 s turn;
    // a 0.3 s shake.
    void SetUp() override;

    // The root of a fresh copy of the template at path (inside the assets
    // folder); fails the test when it does not build.
    ks::SceneObject& Make(std::string_view path);
    // The runner root (made on first use) with the given pack, entered with a bicycle at
    // position that has one visible part ("Frame", a box whose emission
    // colour starts at startEmission); the root's own lines are not kept.
    ks::Transform& MakeBicycle(const glm::vec3& position, PoliceFollower* pack = nullptr,
                               const ks::Color& startEmission = ks::Colors::BLACK);
    // A police pack that spawns the game's running policeman.
    PoliceFollower& MakePack();
    Runner::RunnerRoot* runnerRoot = nullptr;

    ks::testing::AssetFolder assets;
};

}  // namespace traps_testing
