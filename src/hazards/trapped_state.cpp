/*
 * Plays out a hit on a trap as one coroutine that OnEntered starts and lets go. Shake, spin, flash
 * and jump start together, and only the jump is waited for. Its landing leads to the ride's
 * callback and then to the pack, which either starts chasing or has caught the rider.
 */
#include "hazards/trapped_state.h"

#include "game/game_haptics.h"
#include "game/game_settings.h"
#include "hazards/police_follower.h"
#include "platform/async/waits.h"
#include "platform/cameras/camera_shaker.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/transform.h"
#include "platform/tween/transform_tweens.h"
#include "runner/runner_root.h"

void TrappedState::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    auto enter = std::dynamic_pointer_cast<EnterData>(data);
    // Also catches null data. Nothing starts then, so the landing callback is not called.
    if (enter == nullptr)
    {
        ks::Debug::LogError("TrappedState: entered without a TrappedState::EnterData");
        return;
    }
    GameHaptics::TrapHit();
    // Trap and callback are passed by value, so the sequence does not depend on the enter data
    // staying alive.
    Sequence(enter->Trap, enter->LandCallback).Forget();
}

void TrappedState::Blink()
{
    if (isActive)
    {
        return;
    }
    isActive = true;
    if (ks::Transform* bicycle = Trap::RiddenBicycle())
    {
        const TrappedSettings& settings = GameSettings::Instance().TrappedSettings;
        blinker.Start(bicycle->GetObject(), {.blinks = settings.Blinks,
                                             .color = settings.BlinkColor,
                                             .blinkTime = settings.BlinkTime});
    }
    isActive = false;
}

void TrappedState::Prepare(ks::SceneObject& bicycle)
{
    blinker.Prepare(bicycle);
}

void TrappedState::SetShaker(ks::CameraShaker* value)
{
    shaker = value;
}

ks::Task<> TrappedState::Sequence(ks::Ref<::Trap> trap, std::function<void()> landCallback)
{
    const TrappedSettings& settings = GameSettings::Instance().TrappedSettings;
    if (shaker)
    {
        shaker->Shake(settings.ShakeDuration, settings.ShakeAmplitude, settings.ShakeFrequrency);
    }
    ks::Transform* bicycle = Trap::RiddenBicycle();
    if (bicycle == nullptr)
    {
        ks::Debug::LogError("TrappedState: no bicycle is being ridden; nothing to throw");
        co_return;
    }
    // A trap destroyed since the hit no longer scales the jump.
    const float length = trap ? trap->JumpLengthMultiplier() : 1.0f;
    const float power = trap ? trap->JumpPowerMultiplier() : 1.0f;
    const float time = trap ? trap->JumpTimeMultiplier() : 1.0f;
    ks::RotateBy(*bicycle, {0.0f, 360.0f, 0.0f}, settings.RotateTime);
    Blink();
    // A JumpLength of 4 and a trap multiplier of 1.5 land the bicycle 6 units further along z.
    const glm::vec3 landing =
        bicycle->Position() + glm::vec3(0.0f, 0.0f, 1.0f) * (settings.JumpLength * length);
    ks::Tween jump =
        ks::JumpTo(*bicycle, landing, settings.JumpPower * power, 1, settings.JumpDuration * time);
    // Destroying this component cancels the wait by exception, so neither the callback nor the
    // chase below runs.
    co_await jump.Completion(GetDestroyCancellationToken());
    if (landCallback)
    {
        landCallback();
    }
    Runner::RunnerRoot& root = Runner::RunnerRoot::Instance();
    PoliceFollower* pack = root.PoliceFollower();
    if (pack == nullptr)
    {
        ks::Debug::LogError(ks::ShownPlace(root) +
                            ": field \"policeFollower\" is not set; nobody chases");
        co_return;
    }
    // Tested at landing, not at the hit: a chase with 0.5 seconds left when a 1 second jump begins
    // is over by then, so a new chase starts instead of a catch.
    if (pack->IsFollowing())
    {
        root.Fire(Runner::Triggers::PoliceCatchPlayer);
    }
    else
    {
        pack->StartFollow();
    }
}

void Describe(ks::Fields<TrappedState>& f)
{
    f.Field("shaker", &TrappedState::shaker);
}

namespace
{
const ks::ComponentType<TrappedState> TRAPPED_STATE_COMPONENT("TrappedState");
}
