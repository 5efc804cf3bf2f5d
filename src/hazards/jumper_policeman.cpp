/*
 * Plays a policeman's entrance as a sequence that outlasts the call starting it. Jump sets off the
 * animation and the path tween, then leaves WaitForPlayerAndStartRun to go on by itself: it waits
 * for the ridden bicycle, sends the follower running and finally adds a member to the police pack.
 * The parts come from the scene's fields or from SetParts, and have to be in place before Jump
 * reads them.
 */
#include "hazards/jumper_policeman.h"

#include "platform/animation/animator.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_path.h"
#include "runner/runner_root.h"

void JumperPoliceman::Jump()
{
    if (IsActivated())
    {
        return;
    }
    MarkActivated();
    if (animator)
    {
        animator->Play(animationName);
    }
    if (path)
    {
        ks::FollowPath(path->GetTransform(), path->waypoints, path->duration,
                       {.type = ks::PathType::Linear, .samplesPerSegment = 10},
                       ks::PathSpace::Local)
            .SetDelay(path->delay);
    }
    WaitForPlayerAndStartRun().Forget();
}

void JumperPoliceman::SetParts(const Parts& parts)
{
    animator = parts.animator;
    path = parts.path;
    animationName = parts.animationName;
    distanceToStartFollow = parts.distanceToStartFollow;
    followSpeed = parts.followSpeed;
    followTime = parts.followTime;
    follower = parts.follower;
}

ks::Task<> JumperPoliceman::WaitForPlayerAndStartRun()
{
    // Passed to both waits, so that destroying the policeman ends the sequence instead of resuming
    // it on an object that is gone.
    const ks::CancellationToken untilDestroyed = GetDestroyCancellationToken();
    // Read once, so his own later movement does not shift the line: at z 100 with a distance of
    // 15, the run starts when the bicycle reaches 85.
    const float startZ = GetTransform().Position().z - distanceToStartFollow;
    co_await ks::WaitWhile(
        [startZ]
        {
            // No ridden bicycle counts as not there yet, so the wait goes on until there is one.
            const ks::Transform* bicycle = RiddenBicycle();
            return bicycle == nullptr || bicycle->Position().z < startZ;
        },
        untilDestroyed);
    if (animator)
    {
        animator->SetBool("Run", true);
    }
    if (const ks::Transform* bicycle = RiddenBicycle(); bicycle != nullptr && follower)
    {
        const glm::vec3 rider = bicycle->Position();
        // Aims ahead of the rider, at ground height: from z 85, a speed of 6 for 2 seconds gives z
        // 97.
        const glm::vec3 target{rider.x, 0.0f, rider.z + followSpeed * followTime};
        ks::MoveTo(*follower, target, followTime);
        follower->LookAt(target);
    }
    // The move is not awaited, so this second counts from its start, and the pack gains its
    // policeman even if the run lasts longer or no follower is set.
    co_await ks::Delay(1000, untilDestroyed);
    Runner::RunnerRoot& root = Runner::RunnerRoot::Instance();
    if (PoliceChase* pack = root.PoliceFollower())
    {
        pack->AddPolice();
    }
    else
    {
        ks::Debug::LogError(ks::ShownPlace(root) +
                            ": field \"policeFollower\" is not set; the jumping policeman joins "
                            "nobody");
    }
}

void Describe(ks::Fields<JumperPoliceman>& f)
{
    f.Inherit<Trap>();
    f.Field("animator", &JumperPoliceman::animator);
    f.Field("path", &JumperPoliceman::path);
    f.Field("animationName", &JumperPoliceman::animationName);
    f.Field("distanceToStartFollow", &JumperPoliceman::distanceToStartFollow);
    f.Field("followSpeed", &JumperPoliceman::followSpeed);
    f.Field("followTime", &JumperPoliceman::followTime, {.min = 0.0});
    f.Field("follower", &JumperPoliceman::follower);
    f.Operation("Jump", &JumperPoliceman::Jump);
}

namespace
{
const ks::ComponentType<JumperPoliceman> JUMPER_POLICEMAN_COMPONENT("JumperPoliceman");
}
