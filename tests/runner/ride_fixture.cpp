#include "ride_fixture.h"

#include <string>

#include "game/game_root.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/interface/image.h"
#include "platform/physics/shape_colliders.h"
#include "rewards/exp_reward_collector.h"
#include "runner/end_game_car.h"
#include "ui/bar.h"
#include "ui/ui_activator.h"

namespace ride_test
{

using ks::SceneObject;

// Both overrides only record the call. The object's name comes first, so several traps can share
// one log and a test can read the order across them.
void ProbeTrap::Activate()
{
    log->push_back(GetObject().Name() + ".Activate");
}

void ProbeTrap::PlayerTrapped()
{
    log->push_back(GetObject().Name() + ".PlayerTrapped");
}

namespace
{
const ks::ComponentType<ProbeTrap> PROBE_TRAP("RideTestProbeTrap");
}  // namespace

RideFixture::RideFixture()
{
    // Both asset files are in place before the root is set, because the template is loaded through
    // that root further down.
    assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {
        "MoveInCarSettings": {"StartCarDistance": 20, "MoveInCarDistance": 5, "CarMovingSpeed": 8},
        "LandingSettings": {"AccelerationTime": 1.5, "AccelerationCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]}
        }})");
    assets.Write("templates/Catcher.template", R"({"name": "Catcher", "components": [
        {"type": "ObstacleCatcher"},
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}}]})");
    ks::Resources::SetRoot(assets.Path());
    ks::PreferenceStore::SetCurrent(&store);

    SceneObject::Create("Game Root").AddComponent<GameRoot>();
    bicycle = &SceneObject::Create("Bike").AddComponent<Thief::Bicycle>();
    car = &SceneObject::Create("Car");
    car->GetTransform().SetPosition({0.0f, 0.0f, CAR_Z});
    car->AddComponent<Runner::EndGameCar>();
    // Both cameras start inactive, so a test that finds one active knows the ride turned it on.
    runnerCamera = &SceneObject::Create({.name = "Runner Camera", .active = false});
    underAttackCamera = &SceneObject::Create({.name = "Under Attack Camera", .active = false});

    progressBarObject = &SceneObject::Create({.name = "Progress Bar", .active = false});
    auto& fill = progressBarObject->AddComponent<ks::Image>();
    progressBarObject->AddComponent<UI::UIActivator>();
    auto& progressBar = progressBarObject->AddComponent<UI::Bar>();
    progressBar.target = &fill;
    expBarObject = &SceneObject::Create("Exp Bar");
    expBarObject->AddComponent<UI::UIActivator>();
    auto& expBar = expBarObject->AddComponent<RewardSystem::ExpRewardCollector>();

    SceneObject& controllers = SceneObject::Create("Controllers");
    steering = &controllers.AddComponent<shell_test::StandInController>();
    trapped = &SceneObject::Create("Trapped").AddComponent<shell_test::StandInController>();
    moveInCar = &SceneObject::Create("Move In Car").AddComponent<shell_test::StandInController>();
    fail = &SceneObject::Create("Fail").AddComponent<shell_test::StandInController>();

    ride = &SceneObject::Create("Ride").AddComponent<Runner::RunState>();
    ride->runnerCamera = runnerCamera;
    ride->underAttackCamera = underAttackCamera;
    std::string error;
    ride->obstacleCatcherTemplate = ks::Template::Load("templates/Catcher.template", error);
    // A fatal assertion cannot be used in a constructor, so a failed load is reported here and
    // construction goes on.
    EXPECT_TRUE(ride->obstacleCatcherTemplate) << error;
    // The ride enters this one controller both for free riding, with null data, and for
    // accelerating, with an entry record; tests tell the two apart by lastData.
    ride->freeMoveState = Runner::StateControllerRef(steering);
    ride->obstacleHitState = Runner::StateControllerRef(trapped);

    root = &SceneObject::Create("Runner").AddComponent<Runner::RunnerRoot>();
    root->runState = Runner::StateControllerRef(ride);
    root->moveInCarState = Runner::StateControllerRef(moveInCar);
    root->failState = Runner::StateControllerRef(fail);
    root->progressBar = &progressBar;
    root->expBar = &expBar;
    Frames(1);
}

// The current store is a member of this fixture, so the global pointer to it has to be cleared
// before the members are destroyed.
RideFixture::~RideFixture()
{
    ks::PreferenceStore::SetCurrent(nullptr);
    ks::Resources::SetRoot({});
}

// Without solid the trap gets no collider: it can still fall due by distance, but it gives the
// catcher nothing to touch.
ProbeTrap& RideFixture::AddTrap(const std::string& name, float z, float distance, bool solid,
                                float x)
{
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition({x, 0.0f, z});
    auto& trap = object.AddComponent<ProbeTrap>();
    trap.log = &trapLog;
    trap.SetTuning({.activateDistance = distance});
    if (solid)
    {
        object.AddComponent<ks::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    }
    return trap;
}

// Makes a new entry record on each call, so a test may enter again after root->OnExited().
void RideFixture::Enter()
{
    auto data = std::make_shared<Runner::RunnerRoot::EnterData>();
    data->Bicycle = bicycle;
    root->OnEntered(data);
}

// Sets the whole position, so x and y return to 0 and the stretch in between is skipped; step a
// frame afterwards for the ride to act on it.
void RideFixture::PlaceBicycle(float z)
{
    bicycle->GetTransform().SetPosition({0.0f, 0.0f, z});
}

float RideFixture::BicycleZ() const
{
    return bicycle->GetTransform().Position().z;
}

}  // namespace ride_test
