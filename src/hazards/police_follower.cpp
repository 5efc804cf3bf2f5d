/*
 * Runs the police pack as one parent object whose children are the policemen, so moving the parent
 * carries them all. Start fills a reserve of inactive members, and Spawn moves them one by one
 * into the police list, building a new one when the reserve is used up. The isFollowing flag ties
 * joining to chasing: DoFollow holds it true while it drives the pack after the bicycle, and
 * JoinWhenIdle waits for it to drop. Both the ring layout and the chase layout work on the list
 * Members() gathers.
 */
#include "hazards/police_follower.h"

#include <algorithm>
#include <string>

#include "actors/actor_animation.h"
#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "hazards/chase_formation.h"
#include "hazards/jumper_policeman.h"
#include "hazards/reformation.h"
#include "platform/animation/animator.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/tween/transform_tweens.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"
#include "platform/engine/shown_place.h"

namespace
{

const PoliceFollowerSettings& Settings()
{
    return GameSettings::Instance().PoliceFollowerSettings;
}

// The bicycle the pack chases: the runner root's. A scene without a runner
// root has none, rather than failing inside the chase routine, which would
// leave the pack chasing for ever.
ks::Ref<ks::Transform> ChasedBicycle()
{
    try
    {
        if (const Thief::Bicycle* bicycle = Runner::RunnerRoot::Instance().Bicycle())
        {
            // Handed out as a Ref, not a bare pointer, so that DoFollow can notice the bicycle
            // being destroyed between two frames.
            return ks::Ref<ks::Transform>(&bicycle->GetTransform());
        }
    }
    catch (const ks::NullReferenceError&)
    {
    }
    return {};
}

}  // namespace

void PoliceFollower::Start()
{
    if (!policemanTemplate)
    {
        return;  // said when a policeman should join
    }
    // One for the getaway (or a ride started directly), one per jumper.
    const std::size_t needed = 1 + ks::FindAllOfType<JumperPoliceman>(true).size();
    const std::string who = ks::ShownPlace(*this) + ": ";
    reserve.reserve(needed);
    // Counts what the reserve already holds. With three jumpers in the scenes needed is 4, and the
    // loop stops at four entries or at the first failed build.
    while (reserve.size() < needed)
    {
        ks::Animator* animator = Build(who);
        if (animator == nullptr)
        {
            return;
        }
        animator->GetObject().SetActive(false);
        reserve.push_back(AnimatorRef(animator));
    }
    // The police list may already hold members set in the scene, so room is added on top of them.
    // The scratch list gets the same room, which lets Members() refill it during a ride without
    // allocating.
    police.reserve(police.size() + needed);
    members.reserve(police.capacity());
}

void PoliceFollower::AddPolice()
{
    JoinWhenIdle(GetDestroyCancellationToken()).Forget();
}

ks::Task<> PoliceFollower::JoinWhenIdle(ks::CancellationToken packGone)
{
    // The wait is cancelled with the pack, so the condition never outlives it.
    co_await ks::WaitWhile([this] { return isFollowing; }, packGone);
    // Several joins can wait out the same chase; each then spawns its own policeman and lays the
    // pack out again.
    Spawn();
}

void PoliceFollower::Spawn()
{
    ks::Animator* animator = TakeReserved();
    if (animator == nullptr)
    {
        const std::string who = ks::ShownPlace(*this) + ": ";
        if (!policemanTemplate)
        {
            ks::Debug::LogError(who + "field \"policemanTemplate\" is not set; no policeman joins");
            return;
        }
        animator = Build(who);
        if (animator == nullptr)
        {
            return;
        }
    }
    // Reformation leaves a lone member, and those beyond the last ring, where they are, so this
    // line is what puts them at the pack's centre.
    animator->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    SetAnimatorBool(animator, "Run", true);
    police.push_back(AnimatorRef(animator));

    Reformation(Members(), RING_SPACING, Settings().AgentsPerCircle);
}

ks::Animator* PoliceFollower::Build(const std::string& who)
{
    ks::SceneObject* made = ks::Instantiate(policemanTemplate, &GetTransform());
    if (made == nullptr)
    {
        return nullptr;  // Instantiate has said why
    }
    ks::Animator* animator = made->GetComponent<ks::Animator>();
    if (animator == nullptr)
    {
        ks::Debug::LogError(who + ks::Resources::ShownPath(policemanTemplate.Path()) +
                            " has no Animator on its root; no policeman joins");
        // The instance already hangs under the pack, so it is removed here; otherwise a failed
        // build would leave a stray figure running along with the others.
        ks::Destroy(*made);
    }
    return animator;
}

ks::Animator* PoliceFollower::TakeReserved()
{
    while (nextReserved < reserve.size())
    {
        // The index moves past destroyed entries too, so none is looked at twice. With three
        // reserved and the first destroyed, the second is returned, nextReserved becomes 2 and
        // ReservedCount() gives 1.
        ks::Animator* animator = reserve[nextReserved++].Get();
        if (animator != nullptr && !animator->GetObject().IsBeingDestroyed())
        {
            animator->GetObject().SetActive(true);
            return animator;
        }
    }
    return nullptr;
}

std::span<ks::Transform* const> PoliceFollower::Members()
{
    // The returned span points into this shared list, so it holds only until the next call.
    members.clear();
    for (const ks::Ref<ks::Animator>& member : police)
    {
        if (member)
        {
            members.push_back(&member->GetTransform());
        }
    }
    return members;
}

ks::Task<> PoliceFollower::MoveToPosition(const glm::vec3& position, ks::CancellationToken token)
{
    // Being speed based, the tween reads its third argument as units per second, not as a
    // duration: 40 units at a Speed of 20 take 2 seconds.
    return ks::MoveTo(GetTransform(), position, Settings().Speed).SetSpeedBased().Completion(token);
}

void PoliceFollower::StartFollow()
{
    // Expects no chase to be running; TrappedState::Sequence tests IsFollowing() before it calls
    // this.
    StartRoutine(DoFollow());
}

ks::Routine PoliceFollower::DoFollow()
{
    isFollowing = true;
    const ks::Ref<ks::Transform> player = ChasedBicycle();
    float elapsed = 0.0f;
    const float maxTime = Settings().FollowTime;
    ks::Transform& pack = GetTransform();
    if (player)
    {
        const glm::vec3 at = player->Position();
        pack.SetPosition({0.0f, at.y, at.z - Settings().MaxDistance});
        // Nobody joins during a chase, so the members keep these places
        // until it ends.
        ChaseFormation(Members());
    }
    else
    {
        ks::Debug::LogError(ks::ShownPlace(*this) +
                            ": the runner root has no bicycle to chase; the chase ends at once");
    }
    // The siren wails from the pack for as long as it chases.
    HeldVoice siren(PlayGameSound(&GameSounds::Siren, {.position = pack.Position()}));
    // A bicycle gone mid-chase ends it too, where the pack stands, rather
    // than reading a dead transform.
    while (elapsed < maxTime && player)
    {
        const PoliceFollowerSettings& settings = Settings();
        // Clamped so that a curve overshooting 0..1 cannot aim the pack nearer than MinDistance or
        // farther back than MaxDistance.
        const float t = std::clamp(settings.Curve.Evaluate(elapsed / maxTime), 0.0f, 1.0f);
        const glm::vec3 at = player->Position();
        // With distances 5 and 1, t = 0.5 and the bicycle at z 100, the target is 100 - 5 + 4 *
        // 0.5 = 97, three units behind.
        const glm::vec3 target{
            at.x, 0.0f,
            at.z - settings.MaxDistance + (settings.MaxDistance - settings.MinDistance) * t};
        const float step = ks::Time::DeltaTime() * settings.Speed;
        pack.SetPosition(ks::MoveTowards(pack.Position(), target, step));
        siren->SetPosition(pack.Position());
        for (const ks::Ref<ks::Animator>& member : police)
        {
            if (member)
            {
                member->GetTransform().LookAt(*player);
            }
        }
        elapsed += ks::Time::DeltaTime();
        co_await ks::NextFrame();
    }
    // Reached without a bicycle as well. Left true, the flag would hold back waiting joins and
    // turn the next hit into a catch.
    isFollowing = false;
}

void Describe(ks::Fields<PoliceFollower>& f)
{
    f.Field("policemanTemplate", &PoliceFollower::policemanTemplate);
    f.Field("police", &PoliceFollower::police);
}

namespace
{
const ks::ComponentType<PoliceFollower> POLICE_FOLLOWER_COMPONENT("PoliceFollower");
}
