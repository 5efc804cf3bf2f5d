/*
 * Gives actor tests a small set of assets and a way to put a working Animator on an object. SetUp
 * writes the settings, the clip and the controller, then makes their folder the resource root.
 * AddAnimator depends on that, since it names the controller by a path inside the folder.
 */
#include "actor_fixture.h"

#include "platform/animation/animator.h"
#include "platform/engine/resources.h"

namespace actors_testing
{
namespace
{

constexpr const char* SETTINGS = R"({"type": "GameSettings", "fields": {"PolicemanSettings": {
  "CatchTime": 2, "MinFovAngle": 30, "AngularSpeed": 90, "MoveAngularSpeed": 90,
  "DeltaCurve": [[-180, 1], [180, 1]], "ArrestMoveSpeed": 4,
  "FOVColor": {"colorKeys": [{"time": 0, "color": [0, 1, 0]}, {"time": 1, "color": [1, 0, 0]}],
               "alphaKeys": [{"time": 0, "alpha": 1}]}}}})";
constexpr const char* STAND = R"({"name": "Stand", "looping": true, "length": 1,
  "tracks": [{"path": "Body", "channel": "position", "keys": [[0, [0, 0, 0]]]}]})";
// Walk and Run are declared but no transition uses them, so the figure stays in Stand whatever
// flags an actor sets.
constexpr const char* FIGURE = R"({"name": "Figure", "defaultState": "Stand",
  "parameters": [{"name": "Walk"}, {"name": "Run"}],
  "states": [{"name": "Stand", "clip": "clips/stand.clip"}]})";

}  // namespace

ks::Animator& AddAnimator(ks::SceneObject& object)
{
    // Created before the Animator so that the clip's path "Body" has a child to pose.
    ks::SceneObject::Create({.name = "Body", .parent = &object.GetTransform()});
    ks::Animator& animator = object.AddComponent<ks::Animator>();
    animator.controller = "animations/figure.controller";
    return animator;
}

void ActorFixture::SetUp()
{
    assets.Write("resources/GameSettings.asset", SETTINGS);
    assets.Write("animations/clips/stand.clip", STAND);
    assets.Write("animations/figure.controller", FIGURE);
    ks::Resources::SetRoot(assets.Path());
}

}  // namespace actors_testing
