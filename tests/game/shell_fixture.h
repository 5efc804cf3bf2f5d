// The game shell under test: a throwaway assets folder with a catalogue of
// `levels` levels (scenes/Level_N.scene, Level_N_Thief.scene,
// Location_N.scene), a "Loading" scene holding the LevelBuilder and a "Main"
// scene (empty unless a test writes its own); a memory-only preference store;
// analytics written into a data folder next to the assets.
//
// The thief and runner stages are stand-ins (FakeThiefStage, FakeRunnerStage,
// FakePoliceChase) beside real bicycles that record what the game root asks of them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/level_builder.h"
#include "game/police_chase.h"
#include "game/runner_stage.h"
#include "game/thief_stage.h"
#include "platform/analytics.h"
#include "platform/engine/development_run.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/storage/preference_store.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace shell_test
{

class FakePoliceChase : public PoliceChase
{
public:
    void AddPolice() override { ++added; }
    int added = 0;
};

class FakeThiefStage : public ks::Component, public ThiefStage
{
public:
    ks::SceneObject& PlayerObject() override { return *player; }
    std::vector<Thief::Bicycle*> Bicycles() override;
    void ToggleCameraFollow(bool follow) override { cameraFollow = follow; }
    void TogglePlayerControl(bool control) override { playerControl = control; }
    void PutPlayerToBicycle(Thief::Bicycle& bicycle) override { seatedOn = ks::Ref(&bicycle); }
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase>) override { ++entered; }
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    ks::Ref<ks::SceneObject> player;
    std::vector<ks::Ref<Thief::Bicycle>> bicycles;
    // What the next OnExited answers with.
    ks::Ref<Thief::Bicycle> exitBicycle;
    bool cameraFollow = false;
    bool playerControl = true;
    ks::Ref<Thief::Bicycle> seatedOn;
    int entered = 0;
};

class FakeRunnerStage : public ks::Component, public RunnerStage
{
public:
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override { return nullptr; }
    PoliceChase* PoliceFollower() override { return pack.Get(); }

    // The pack the getaway hands its police to; none unless a scene sets it.
    ks::Ref<FakePoliceChase> pack;
    std::shared_ptr<EnterData> enterData;
    int entered = 0;
};

// The thief stage scene of the stand-ins: two bicycles, "Red" and "Blue",
// the thief (with the game's animation controller), the runner stage, the police and the "Runner
// Start Point".
extern const char* const THIEF_SCENE;

class ShellFixture : public ks::testing::EngineFixture
{
protected:
    ShellFixture();
    ~ShellFixture() override;

    // Writes the catalogue and its scenes.
    void WriteLevels(int levels);
    void StoreLevel(int level) { store.WriteInt("Level", level); }
    // Loads "Loading" and runs frames until its loads are done.
    void StartGame();
    std::vector<std::string> LoadedSceneNames() const;
    // The analytics lines written so far.
    std::vector<std::string> AnalyticsLines() const;

    ks::testing::AssetFolder assets;
    ks::PreferenceStore store;
    std::filesystem::path dataDir;
};

}  // namespace shell_test
