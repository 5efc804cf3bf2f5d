/*
 * Runs a policeman's patrol, his reaction to anger and his final run. Start hooks the route's
 * tween, whose callbacks store the next waypoint and the end of the route. SetAngry changes sound,
 * colour and cone at once, while Update compares the anger with the previous frame's to pause the
 * route, turn him or resume it. MoveTo kills the route and starts a separate tween, after which
 * Update has no active route to act on.
 */
#include "actors/policeman.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"

namespace
{

// Normalised, or zero for a zero vector (a waypoint at his own position).
glm::vec3 DirectionTo(glm::vec3 from, glm::vec3 to)
{
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // A zero length would divide to NaN and spoil the rotation built from it.
    return length > 0.0f ? d / length : glm::vec3(0.0f);
}

}  // namespace

void Policeman::SetAngry(float value)
{
    const float was = angry;
    // std::clamp lets NaN through, so it is turned into 0 first. The turn tests below compare with
    // exactly 0, so going from 0.2 to 0.6 plays nothing.
    angry = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // Sound marks the turns: the sting as he starts to see the thief, the
    // calmer tone once he has let it go.
    if (was == 0.0f && angry > 0.0f)
    {
        PlayGameSound(&GameSounds::AlarmSting, {.position = GetTransform().Position()});
    }
    else if (was > 0.0f && angry == 0.0f)
    {
        PlayGameSound(&GameSounds::CalmTone, {.position = GetTransform().Position()});
    }
    const PolicemanSettings& settings = GameSettings::Instance().PolicemanSettings;
    if (!propertyBlock)
    {
        propertyBlock.emplace();
    }
    propertyBlock->SetColor(ks::Material::BASE_COLOR, settings.FOVColor.Evaluate(angry));
    if (meshRenderer)
    {
        meshRenderer->SetPropertyBlock(*propertyBlock);
    }
    if (fieldOfView)
    {
        // Captured once, because later reads would return an already narrowed angle. From 90 with
        // a minimum of 30, anger 0.5 gives 90 + (30 - 90) * 0.5 = 60; starting again from 60 would
        // give 45.
        if (!defaultFovAngle)
        {
            defaultFovAngle = fieldOfView->ViewAngle();
        }
        fieldOfView->SetViewAngle(*defaultFovAngle +
                                  (settings.MinFovAngle - *defaultFovAngle) * angry);
    }
}

void Policeman::MoveTo(glm::vec3 position, std::function<void()> onComplete)
{
    if (path)
    {
        path->Kill(false);
    }
    SetAnimatorBool(animator.Get(), RUN_PARAMETER, true);
    const float speed = GameSettings::Instance().PolicemanSettings.ArrestMoveSpeed;
    // The tween may outlive him, so the callback holds a Ref and tests it before use.
    ks::Ref<Policeman> self = this;
    ks::MoveTo(GetTransform(), position, speed)
        .SetSpeedBased()
        .SetEase(ks::Ease::Linear)
        .OnComplete(
            [self, done = std::move(onComplete)]
            {
                if (!self)
                {
                    return;
                }
                // Cleared before done runs, so a done that calls MoveTo again keeps its new run
                // animation.
                SetAnimatorBool(self->animator.Get(), RUN_PARAMETER, false);
                if (done)
                {
                    done();
                }
            });
}

void Policeman::Awake()
{
    if (!cather)
    {
        cather = GetObject().GetComponent<Thief::CopTriggerCatcher>();
    }
}

void Policeman::Start()
{
    if (!path)
    {
        return;
    }
    ks::Ref<Policeman> self = this;
    // Both callbacks are attached before Play, so no report of the route is missed.
    path->GetTween()
        .OnWaypoint(
            [self](int index)
            {
                if (self)
                {
                    self->OnWaypointChanged(index);
                }
            })
        .OnComplete(
            [self]
            {
                if (self)
                {
                    self->OnRouteCompleted();
                }
            });
    path->Play();
    SetAnimatorBool(animator.Get(), WALK_PARAMETER, true);
}

void Policeman::OnWaypointChanged(int index)
{
    if (!path || path->waypoints.empty())
    {
        return;
    }
    // With four waypoints, index 4 or -1 falls back to waypoint 0, which the empty check above
    // guarantees exists.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < path->waypoints.size();
    nextWaypoint = path->waypoints[inside ? static_cast<std::size_t>(index) : 0];
}

void Policeman::OnRouteCompleted()
{
    // Keeps Update from playing the finished route again.
    isMovingFinished = true;
    SetAnimatorBool(animator.Get(), WALK_PARAMETER, false);
}

ThiefPlayer* Policeman::Thief()
{
    if (!thief)
    {
        thief = ks::FindFirstOfType<ThiefPlayer>();
    }
    return thief.Get();
}

void Policeman::Update()
{
    if (!path || !path->GetTween().IsActive())
    {
        return;
    }
    const PolicemanSettings& settings = GameSettings::Instance().PolicemanSettings;
    const float dt = ks::Time::DeltaTime();
    ks::Transform& transform = GetTransform();
    // Held anger counts as alarmed: 0.4 after 0.4 differs by 0 and enters here, while 0.3 after
    // 0.4 goes to the other branch.
    if (angry > 0.0f && angry - prevFrameAngry >= 0.0f)
    {
        if (cather)
        {
            cather->Stop();
        }
        path->Pause();
        SetAnimatorBool(animator.Get(), WALK_PARAMETER, false);
        if (ThiefPlayer* target = Thief())
        {
            const glm::vec3 dir =
                DirectionTo(transform.Position(), target->GetTransform().Position());
            transform.SetRotation(ks::RotateTowards(transform.Rotation(), ks::LookRotation(dir),
                                                    settings.AngularSpeed * dt));
        }
    }
    else if (!cather || !cather->current)
    {
        const glm::vec3 dir = DirectionTo(transform.Position(), nextWaypoint);
        const glm::quat target = ks::LookRotation(dir);
        // The yaw still to turn selects a factor from DeltaCurve: speed 180, a frame of 0.02 and
        // factor 0.5 allow a step of 1.8.
        const float delta =
            ks::DeltaAngle(ks::ToEuler(transform.Rotation()).y, ks::ToEuler(target).y);
        transform.SetRotation(ks::RotateTowards(
            transform.Rotation(), target,
            settings.MoveAngularSpeed * dt * settings.DeltaCurve.Evaluate(delta)));
        // dir has length 1 or 0, so this tests whether he stands exactly on the waypoint, not how
        // far away it is.
        if (angry == 0.0f && glm::length(dir) > 0.9f && !isMovingFinished)
        {
            SetAnimatorBool(animator.Get(), WALK_PARAMETER, true);
            path->Play();
        }
    }
    // Stored last, since the comparison above needs the previous frame's value.
    prevFrameAngry = angry;
}

void Describe(ks::Fields<Policeman>& f)
{
    f.Field("fieldOfView", &Policeman::fieldOfView);
    f.Field("meshRenderer", &Policeman::meshRenderer);
    f.Field("path", &Policeman::path);
    f.Field("animator", &Policeman::animator);
    f.Field("cather", &Policeman::cather);
}

namespace
{
const ks::ComponentType<Policeman> POLICEMAN_COMPONENT("Policeman");
}
