// RunAway: the getaway after a theft, the controller of the thief stage's
// RunAway state. The thief mounts the stolen bicycle; after
// RunAwaySettings.Delay the bicycle rides out along its RunAwayPath, turning
// at most 180 degrees per second toward the route's moving point; a second
// later the camera hands over to the runner stage's camera; the stage's
// first policeman runs after the bicycle and, at the end of his run, the
// runner stage's police pack gains a policeman. When the route ends the
// stage's RanAway is fired.
//
//     machine.Configure(GameStates::RunAway, runAway)
//         .OnGetStateData([this](const auto&) {
//             auto data = std::make_shared<Thief::RunAway::EnterData>();
//             data->TargetBicycle = stolenBicycle;
//             return data;
//         });
//
// The route's tween is advanced by the follow routine alone (it is switched
// to manual update when the ride starts). The camera hand-over and the
// chase run are not tied to this component; when the stage's scene goes
// while they wait (a restart) they end without touching what is gone.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/particles/particle_effect.h"
#include "platform/tween/tween_path.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"
#include "thief/bicycle.h"

namespace Thief
{

class RunAway : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    static constexpr const char* START_RIDING_STATE = "Start Riding";
    static constexpr const char* RUN_PARAMETER = "Run";
    static constexpr float MAX_TURN_SPEED = 180.0f;       // degrees per second, the bicycle's
    static constexpr float CAMERA_HAND_OVER_TIME = 1.0f;  // seconds after riding off
    static constexpr float CHASE_SKIP_ABOVE_X = 20.0f;    // leading waypoints past it are skipped
    static constexpr float CHASE_LEAD_DISTANCE = 5.0f;    // head start the runner gives
    static constexpr float CHASE_START_PAUSE = 0.5f;      // seconds, before any lead

    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        ks::Ref<Bicycle> TargetBicycle;  // the stolen bicycle
    };

    // Starts the getaway; returns at its first wait, the thief already seated.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Stops the follow routine. Answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // The chase run's route: the bicycle's waypoints from the first whose x
    // is at most 20 on, flattened to the ground, then the runner's own
    // position, so that he ends where he started.
    static std::vector<glm::vec3> ChasePoints(const std::vector<glm::vec3>& waypoints,
                                              glm::vec3 runnerPosition);
    // Seconds before the runner sets off: his lead (distance - 5, held to
    // 0..5) at speed, plus half a second.
    static float ChaseDelay(float distanceToBicycle, float speed);

    // Scene-set: the runner stage's virtual camera, activated at the hand-over,
    // and the effect played where the thief mounts.
    ks::Ref<ks::SceneObject> runnerCamera;
    ks::Ref<ks::ParticleEffect> putToBicycleVfx;

private:
    ks::Task<> Getaway(ks::Ref<Bicycle> bicycle);
    ks::Routine DoFollowPath(ks::Ref<ks::Transform> bicycle, ks::Ref<ks::Transform> pathPoint,
                             ks::Ref<ks::TweenPath> path);
    ks::Task<> DisableCameraFollow(float time);
    static ks::Task<> PolicemanRun(ks::Ref<ks::TweenPath> bicyclePath,
                                   ks::Ref<ks::Transform> bicycle);

    ks::RoutineHandle followPathRoutine;
};

void Describe(ks::Fields<RunAway>& f);

}  // namespace Thief
