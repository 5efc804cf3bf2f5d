// The traps' test ground: an engine, an assets folder holding the game's
// animations and templates with a settings asset of known trapped-jump
// values, and helpers that build the pieces the traps work on.
#pragma once

#include <memory>
#include <string_view>

#include "game/runner_stage.h"
#include "platform/engine/color.h"
#include "platform/engine/scene_object.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace traps_testing
{

// Counts the policemen asked for.
class CountingPack : public PoliceChase
{
public:
    void AddPolice() override { ++added; }
    int added = 0;
};

// The runner stage as the traps see it: its police pack.
class StageWithPack : public ks::Component, public RunnerStage
{
public:
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase>) override {}
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override { return nullptr; }
    PoliceChase* PoliceFollower() override { return pack.Get(); }
    ks::Ref<PoliceChase> pack;
};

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
    // The ridden bicycle at position, with one visible part ("Frame", a box
    // whose emission colour starts at startEmission).
    ks::Transform& MakeBicycle(const glm::vec3& position,
                               const ks::Color& startEmission = ks::Colors::BLACK);
    // A runner stage whose pack counts AddPolice calls.
    CountingPack& MakeStageWithCountingPack();

    ks::testing::AssetFolder assets;
};

}  // namespace traps_testing
