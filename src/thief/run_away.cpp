#include "thief/run_away.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "actors/actor_animation.h"
#include "actors/player_follower.h"
#include "actors/policeman.h"
#include "actors/thief_player.h"
#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "game/runner_stage.h"
#include "platform/animation/animator.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"
#include "thief/thief_stage_root.h"

namespace Thief
{
namespace
{

// The stage's first policeman gives chase; none before the stage has
// listed its police.
ks::Ref<Policeman> FirstPoliceman()
{
    const std::vector<ks::Ref<Policeman>>* police = ThiefStageRoot::Instance().Police();
    return police == nullptr || police->empty() ? ks::Ref<Policeman>() : police->front();
}

// Seconds as whole milliseconds, truncated. An authored delay too large for
// an int (or NaN) would make the conversion undefined; it is held to about
// 23 days instead.
int WholeMilliseconds(float seconds)
{
    const float ms = seconds * 1000.0f;
    return ms > 0.0f ? static_cast<int>(std::min(ms, 2.0e9f)) : 0;
}

}  // namespace

void RunAway::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    const auto enter = std::dynamic_pointer_cast<EnterData>(data);
    if (!enter || !enter->TargetBicycle)
    {
        // The stage root always hands the stolen bicycle; anything else is a
        // wiring fault, reported rather than crashed on.
        ks::Debug::LogError("RunAway entered without a bicycle to ride away on");
        return;
    }
    Getaway(enter->TargetBicycle).Forget();
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> RunAway::OnExited()
{
    if (followPathRoutine)
    {
        StopRoutine(followPathRoutine);
        followPathRoutine = {};
    }
    return nullptr;
}

std::vector<glm::vec3> RunAway::ChasePoints(const std::vector<glm::vec3>& waypoints,
                                            glm::vec3 runnerPosition)
{
    const auto first = std::find_if(waypoints.begin(), waypoints.end(),
                                    [](const glm::vec3& p) { return p.x <= CHASE_SKIP_ABOVE_X; });
    std::vector<glm::vec3> points;
    for (auto at = first; at != waypoints.end(); ++at)
    {
        points.emplace_back(at->x, 0.0f, at->z);
    }
    points.push_back(runnerPosition);
    return points;
}

float RunAway::ChaseDelay(float distanceToBicycle, float speed)
{
    const float lead =
        std::clamp(distanceToBicycle - CHASE_LEAD_DISTANCE, 0.0f, CHASE_LEAD_DISTANCE);
    // A route authored without a speed would divide by zero; such a runner
    // sets off after the pause alone.
    return (speed > 0.0f ? lead / speed : 0.0f) + CHASE_START_PAUSE;
}

ks::Task<> RunAway::Getaway(ks::Ref<Bicycle> bicycle)
{
    ThiefStageRoot::Instance().TogglePlayerControl(false);
    ThiefPlayer* thief = ThiefStageRoot::Instance().Player();
    ThiefStageRoot::Instance().PutPlayerToBicycle(*bicycle);
    if (putToBicycleVfx && thief != nullptr)
    {
        putToBicycleVfx->PlayAt(thief->GetTransform().Position());
    }
    const ks::Ref<ks::TweenPath> path = bicycle->RunAwayPath;
    if (thief != nullptr && thief->Animator() != nullptr)
    {
        thief->Animator()->Play(START_RIDING_STATE);
    }
    if (path)
    {
        path->GetTransform().SetPosition(bicycle->GetTransform().Position());
    }
    else
    {
        ks::Debug::LogError(ks::ShownPlace(*bicycle) +
                            ": field \"RunAwayPath\" is not set; the bicycle stays where it is");
    }

    const int delay = WholeMilliseconds(GameSettings::Instance().RunAwaySettings.Delay);
    const ks::CancellationToken gone = GetDestroyCancellationToken();
    co_await ks::Delay(delay, gone);
    if (!bicycle)
    {
        co_return;  // the bicycle went during the pause: nothing to ride
    }

    ks::Tween ride;
    if (path)
    {
        ride = path->GetTween();
        // The follow routine moves the route; left to the frame as well, it
        // would run at double pace.
        ride.SetManualUpdate();
        path->Play();
        PolicemanRun(path, bicycle->GetTransform()).Forget();
        followPathRoutine =
            StartRoutine(DoFollowPath(bicycle->GetTransform(), path->GetTransform(), path));
    }
    DisableCameraFollow(CAMERA_HAND_OVER_TIME).Forget();
    // Bound to this component as well: after a restart the stage this would
    // report to is gone.
    co_await ks::WaitUntil([ride] { return !ride.IsPlaying(); }, gone);
    ThiefStageRoot::Instance().Fire(GameTriggers::RanAway);
}

ks::Routine RunAway::DoFollowPath(ks::Ref<ks::Transform> bicycle, ks::Ref<ks::Transform> pathPoint,
                                  ks::Ref<ks::TweenPath> path)
{
    // The getaway rides with the bicycle's whirr, pitched by its speed as
    // on the track.
    const GameSounds* sounds = GameSounds::Heard();
    const float fullSpeed = std::max(GameSettings::Instance().RunnerSettings.MoveSpeed, 0.1f);
    HeldVoice whirr;
    if (sounds != nullptr && bicycle)
    {
        whirr = PlayGameSound(&GameSounds::BicycleWhirr,
                              {.position = bicycle->Position(), .pitch = sounds->WhirrPitchAtRest});
    }
    while (bicycle && pathPoint && path)
    {
        // Measured from where the bicycle stood before the step, so that a
        // route carried by the bicycle's own object (or one that turns its
        // object as it goes) still steers the bicycle at its own turn rate.
        const glm::vec3 from = bicycle->Position();
        const glm::quat facing = bicycle->Rotation();
        const float dt = ks::Time::DeltaTime();
        path->GetTween().Advance(dt);
        const glm::vec3 to = pathPoint->Position();
        const glm::vec3 move = to - from;
        glm::quat rotation = facing;
        if (glm::length(move) > 0.0f)
        {
            // A point that has not moved gives no direction: the bicycle
            // keeps its facing instead of snapping to the world's forward.
            rotation = ks::RotateTowards(facing, ks::LookRotation(glm::normalize(move)),
                                         MAX_TURN_SPEED * dt);
        }
        bicycle->SetPositionAndRotation(to, rotation);
        if (sounds != nullptr && dt > 0.0f)
        {
            const float t = std::clamp(glm::length(move) / dt / fullSpeed, 0.0f, 1.0f);
            whirr->SetPosition(to);
            whirr->SetPitch(sounds->WhirrPitchAtRest +
                            (sounds->WhirrPitchAtFullSpeed - sounds->WhirrPitchAtRest) * t);
            whirr->SetGain(0.35f + 0.65f * t);
        }
        co_await ks::NextFrame();
    }
}

ks::Task<> RunAway::DisableCameraFollow(float time)
{
    // Taken before the wait: after it this component may be gone, and only
    // what is still alive of the stage is touched.
    const ks::Ref<PlayerFollower> follower = ks::FindFirstOfType<PlayerFollower>();
    const ks::Ref<ks::SceneObject> camera = runnerCamera;
    co_await ks::Delay(WholeMilliseconds(time));
    if (follower)
    {
        ks::RotateTo(follower->GetTransform(), {0.0f, 0.0f, 0.0f}, 1.0f);
    }
    if (camera)
    {
        camera->SetActive(true);
    }
}

ks::Task<> RunAway::PolicemanRun(ks::Ref<ks::TweenPath> bicyclePath, ks::Ref<ks::Transform> bicycle)
{
    const ks::Ref<Policeman> police = FirstPoliceman();
    if (!police || police->GetTransform().ChildCount() == 0)
    {
        co_return;  // nobody to give chase
    }
    const ks::Ref<ks::Transform> runner = police->GetTransform().GetChild(0);
    runner->SetParent(nullptr, true);
    const std::vector<glm::vec3> points = ChasePoints(bicyclePath->waypoints, runner->Position());
    const float speed = bicyclePath->duration;
    const float delay = ChaseDelay(glm::distance(bicycle->Position(), runner->Position()), speed);
    const ks::Tween run =
        ks::FollowPath(*runner, points, speed)
            .SetSpeedBased()
            .SetEase(ks::Ease::Linear)
            .SetDelay(delay)
            .OnStart(
                [police]
                {
                    if (police)
                    {
                        SetAnimatorBool(police->Animator(), RUN_PARAMETER, true);
                    }
                })
            .OnWaypoint(
                [runner, points](int i)
                {
                    // The last waypoint is the end of the run: nothing to head for.
                    if (runner && i >= 0 && static_cast<std::size_t>(i) < points.size())
                    {
                        runner->LookAt(points[static_cast<std::size_t>(i)]);
                    }
                });
    co_await run.Completion();
    if (!runner)
    {
        co_return;  // the stage's scene went with him: the pack is not his
    }
    if (PoliceChase* pack = RunnerStage::Instance().Instance().PoliceFollower())
    {
        pack->AddPolice();
    }
}

void Describe(ks::Fields<RunAway>& f)
{
    f.Field("runnerCamera", &RunAway::runnerCamera);
    f.Field("putToBicycleVfx", &RunAway::putToBicycleVfx);
}

namespace
{
const ks::ComponentType<RunAway> RUN_AWAY_COMPONENT("RunAway");
}

}  // namespace Thief
