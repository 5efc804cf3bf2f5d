// The runner stage under test, built in code: a bicycle at the origin, a
// getaway car ahead of it, the runner root with a real RunState and stand-in
// controllers for steering, the trapped jump and both endings, the two bars
// and the two ride cameras. Traps are ProbeTraps that log their calls; the
// catcher template is a trigger sphere, so trap and coin hits come from real
// contacts when a test moves the bicycle onto them.
//
// Settings: StartCarDistance 20, MoveInCarDistance 5, CarMovingSpeed 8;
// AccelerationTime 1.5 on a linear curve.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/stand_in_controller.h"
#include "hazards/trap.h"
#include "platform/storage/preference_store.h"
#include "runner/run_state.h"
#include "runner/runner_root.h"
#include "statemachine/state_controller.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"
#include "thief/bicycle.h"

namespace ride_test
{

// Logs "NAME.Activate" and "NAME.PlayerTrapped" into the fixture's trap log.
class ProbeTrap : public Trap
{
public:
    void Activate() override;
    void PlayerTrapped() override;
    GameSound HitSound() const override { return hitSound; }

    std::vector<std::string>* log = nullptr;
    GameSound hitSound = nullptr;
};

class RideFixture : public ks::testing::EngineFixture
{
protected:
    static constexpr float CAR_Z = 200.0f;

    RideFixture();
    ~RideFixture() override;

    // A trap at (x, 0, z) whose activation distance is distance; with a
    // collider of half-size 0.5 when solid.
    ProbeTrap& AddTrap(const std::string& name, float z, float distance, bool solid = false,
                       float x = 0.0f);
    // Enters the runner root with the bicycle, between two frames.
    void Enter();
    void PlaceBicycle(float z);
    float BicycleZ() const;

    ks::testing::AssetFolder assets;
    ks::PreferenceStore store;
    std::vector<std::string> trapLog;

    Thief::Bicycle* bicycle = nullptr;
    ks::SceneObject* car = nullptr;
    Runner::RunnerRoot* root = nullptr;
    Runner::RunState* ride = nullptr;
    shell_test::StandInController* steering = nullptr;
    shell_test::StandInController* trapped = nullptr;
    shell_test::StandInController* moveInCar = nullptr;
    shell_test::StandInController* fail = nullptr;
    ks::SceneObject* runnerCamera = nullptr;
    ks::SceneObject* underAttackCamera = nullptr;
    ks::SceneObject* progressBarObject = nullptr;
    ks::SceneObject* expBarObject = nullptr;
};

}  // namespace ride_test
