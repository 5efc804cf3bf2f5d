/*
 * Turns a steering direction into a capped turn, a walk along the resulting facing, a running
 * animation and spaced footstep sounds. Move runs once per frame and feeds Step the distance it
 * meant to cover; Step counts that down to the next footfall. Separately, the vision cone
 * callbacks pass the catcher on through the shared event hub.
 */
#include "actors/thief_player.h"

#include <glm/geometric.hpp>

#include "game/game_sounds.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "thief/events.h"

void ThiefPlayer::Move(glm::vec3 direction)
{
    const bool moving = glm::dot(direction, direction) > 0.0f;
    ks::Transform& transform = GetTransform();
    if (moving)
    {
        // The turn comes before the walk, which uses the new facing. At 360 degrees per second, a
        // 0.02 s frame turns at most 7.2 degrees.
        transform.SetRotation(ks::RotateTowards(transform.Rotation(), ks::LookRotation(direction),
                                                angularSpeed * ks::Time::DeltaTime()));
        if (characterController)
        {
            characterController->Move(transform.Forward() * moveSpeed * ks::Time::DeltaTime());
        }
        // Counts intended distance, so footsteps go on even when a wall stops him or no controller
        // is set.
        Step(moveSpeed * ks::Time::DeltaTime());
    }
    else
    {
        // The first step of a walk falls at once.
        strideLeft = 0.0f;
    }
    SetAnimatorBool(animator.Get(), RUN_PARAMETER, moving);
}

void ThiefPlayer::Step(float distance)
{
    const GameSounds* sounds = GameSounds::Heard();
    if (sounds == nullptr)
    {
        return;
    }
    strideLeft -= distance;
    if (strideLeft <= 0.0f)
    {
        // Adding keeps the overshoot: with a stride of 1.5, -0.1 becomes 1.4, so the spacing does
        // not drift with frame rate.
        strideLeft += sounds->FootstepStride;
        // Left and right feet a little apart in pitch, so a walk is not one
        // sound repeated.
        leftFoot = !leftFoot;
        PlayGameSound(&GameSounds::Footstep,
                      {.position = GetTransform().Position(), .pitch = leftFoot ? 1.0f : 0.88f});
    }
}

void ThiefPlayer::OnFOVEnter(FieldOfView& catcher)
{
    auto& startCatch = Thief::Events::Instance().StartCatch;
    // Without listeners, the event arguments are never built.
    if (startCatch.HasListeners())
    {
        startCatch.Invoke(this, Thief::CatchEventArgs(catcher));
    }
}

void ThiefPlayer::OnFOVLeave(FieldOfView& catcher)
{
    auto& leaveCatchZone = Thief::Events::Instance().LeaveCatchZone;
    if (leaveCatchZone.HasListeners())
    {
        leaveCatchZone.Invoke(this, Thief::CatchEventArgs(catcher));
    }
}

void Describe(ks::Fields<ThiefPlayer>& f)
{
    f.Field("moveSpeed", &ThiefPlayer::moveSpeed);
    f.Field("angularSpeed", &ThiefPlayer::angularSpeed);
    f.Field("characterController", &ThiefPlayer::characterController);
    f.Field("animator", &ThiefPlayer::animator);
}

namespace
{
const ks::ComponentType<ThiefPlayer> THIEF_PLAYER_COMPONENT("ThiefPlayer");
}
