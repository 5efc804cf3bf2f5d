/*
 * Writes a small set of settings and scene files for the shell to load, then gives tests short
 * ways to reach and drive the objects in them. The constructor only prepares files, so a test can
 * replace one before StartLevel loads them. The accessors look their object up afresh on each call
 * and dereference the result, so they need a loaded level. Walk and Seen feed the controller its
 * two inputs, zone contacts and cone reports.
 */
#include "thief_stage_fixture.h"

#include "platform/engine/component_registry.h"
#include "stage_scene.h"

namespace thief_testing
{
namespace
{

// Both times are 2 s, or 120 frames at 60 a second; the tests' expected anger is worked out from
// this CatchTime.
constexpr const char* SETTINGS = R"({"type": "GameSettings", "fields": {
  "LevelsSettings": "LevelsSettings.asset",
  "StealingStateSettings": {"Time": 2, "BarOffset": [0, 2, 0]},
  "PolicemanSettings": {"CatchTime": 2, "MinFovAngle": 30}}})";

constexpr const char* MAIN_SCENE = R"({"objects": [
  {"name": "Game", "components": [{"type": "GameRoot"}]}
]})";

constexpr const char* RUNNER_SCENE = R"({"objects": [
  {"name": "Runner Stage", "components": [{"type": "FakeRunnerStage"}]},
  {"name": "Runner Start Point", "position": [0, 0, 40]}
]})";

}  // namespace

// The cones start switched off: the search-and-steal controller turns them on.
const std::string THIEF_STAGE_SCENE =
    R"({"objects": [)" +
    StageObject(R"({"type": "StandInController"})", R"({"type": "StandInController"})") +
    R"(,
  {"name": "Camera Rig", "components": [{"type": "PlayerFollower"}]},
  {"name": "Controller", "components": [{"type": "PlayerController"}]},
  {"name": "Thief", "components": [{"type": "ThiefPlayer"}],
   "children": [{"name": "Reach", "components": [
     {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
     {"type": "ThiefTriggerNotifier"}]}]},
  {"name": "Cop A", "position": [0, 0, 20],
   "components": [{"type": "Policeman", "fields": {"fieldOfView": "Cop A/Cone"}}],
   "children": [{"name": "Cone", "active": false, "components": [{"type": "FieldOfView"}]}]},
  {"name": "Cop B", "position": [10, 0, 20],
   "components": [{"type": "Policeman", "fields": {"fieldOfView": "Cop B/Cone"}}],
   "children": [{"name": "Cone", "active": false, "components": [{"type": "FieldOfView"}]}]},
  {"name": "Red", "position": [4, 0, 0], "components": [
     {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}},
     {"type": "Bicycle", "fields": {"level": 1, "reward": {"ExpReward": {"Exp": 10}},
                                    "Circle": "Red/Circle"}}],
   "children": [{"name": "Circle", "components": [{"type": "BicycleCircle"}]}]},
  {"name": "Blue", "position": [-4, 0, 0], "components": [
     {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}},
     {"type": "Bicycle", "fields": {"level": 3, "reward": {"ExpReward": {"Exp": 30}}}}]}
]})";

ThiefStageFixture::ThiefStageFixture()
{
    assets.Write("resources/GameSettings.asset", SETTINGS);
    assets.Write("scenes/Main.scene", MAIN_SCENE);
    WriteLevels(1);
    assets.Write("scenes/Level_1.scene", RUNNER_SCENE);
    // A later Write to this same path, made before StartLevel, is how a test swaps in its own
    // variant.
    assets.Write("scenes/Level_1_Thief.scene", THIEF_STAGE_SCENE);
}

void ThiefStageFixture::StartLevel()
{
    StartGame();
}

Thief::ThiefGame& ThiefStageFixture::Game()
{
    return *ks::FindFirstOfType<Thief::ThiefGame>();
}

// Found by object name because the scene holds two StandInController components, and a search by
// type could not tell them apart.
shell_test::StandInController& ThiefStageFixture::RunAwayStandIn()
{
    return *ks::FindObject("Run Away")->GetComponent<shell_test::StandInController>();
}

shell_test::StandInController& ThiefStageFixture::ArrestingStandIn()
{
    return *ks::FindObject("Arresting")->GetComponent<shell_test::StandInController>();
}

shell_test::FakeRunnerStage& ThiefStageFixture::RunnerStage()
{
    return *ks::FindFirstOfType<shell_test::FakeRunnerStage>();
}

// Sharing its name with the namespace is harmless: lookup of a name before :: ignores functions,
// so Thief::Bicycle still resolves inside the class.
ThiefPlayer& ThiefStageFixture::Thief()
{
    return *ks::FindFirstOfType<ThiefPlayer>();
}

// The name must match a scene object that carries a Policeman, such as "Cop A".
Policeman& ThiefStageFixture::Cop(const char* name)
{
    return *ks::FindObject(name)->GetComponent<Policeman>();
}

Thief::Bicycle& ThiefStageFixture::Bike(const char* name)
{
    return *ks::FindObject(name)->GetComponent<Thief::Bicycle>();
}

// Sets the position outright, so zones lying between the old and new points are not entered. The
// single frame lets the contact be reported before the caller checks the state.
void ThiefStageFixture::Walk(glm::vec3 position)
{
    Thief().GetTransform().SetPosition(position);
    Frames(1);
}

// A report holds until the opposite one is made: one call with true keeps anger rising over the
// frames that follow. It runs no frame itself, so several policemen can be set up for the same
// step.
void ThiefStageFixture::Seen(Policeman& cop, bool seen)
{
    if (seen)
    {
        Thief().OnFOVEnter(*cop.GetFieldOfView());
    }
    else
    {
        Thief().OnFOVLeave(*cop.GetFieldOfView());
    }
}

}  // namespace thief_testing
