/*
 * Drives one bicycle ride from entry to exit. OnEntered clears what an earlier ride left, sets up
 * the catcher, the trap waits and two routines, then fires Init on a newly built ride machine.
 * From then on catcher contacts come in through OnTrapped and OnCoinPickup, and the state
 * controllers report back through callbacks made by FireLater. The trap waits share exitToken, so
 * one Cancel drops them together. Release undoes the subscriptions and the waits and serves
 * re-entry, exit and destruction alike.
 */
#include "runner/run_state.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "actors/player_follower.h"
#include "game/game_root.h"
#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "hazards/trap.h"
#include "hazards/trapped_state.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/tween/transform_tweens.h"
#include "runner/coin.h"
#include "runner/end_game_car.h"
#include "runner/free_move.h"
#include "runner/runner_root.h"

namespace Runner
{

namespace
{

using Morvane::StateMachine::EnterDataBase;
using Transition = Morvane::StateMachine::ITransition<RunStates, RunTriggers>;

constexpr float FOLLOWER_LEVEL_TIME = 1.0f;  // seconds to turn the camera follower level

}  // namespace

void RunState::OnEntered(std::shared_ptr<EnterDataBase> /*data*/)
{
    // Entered again without an exit: the previous ride lets go first, so
    // that one catcher, one watch and one set of trap waits are live.
    StopEndCarWatch();
    StopWhirr();
    Release();
    // Release has to come before this line. It cancels the old source while exitToken still points
    // to it; run afterwards, it would cancel the new ride's token and leave the old waits
    // uncancelled.
    exitToken = std::make_unique<ks::CancellationSource>();
    bicycle = RunnerRoot::Instance().Bicycle();
    if (!bicycle)
    {
        ks::Debug::LogError("RunState entered without a bicycle to ride");
        return;
    }
    // What a trap hit's flash and the pickups' sparkles need is made now,
    // not in the middle of the ride.
    if (auto* trapped = dynamic_cast<TrappedState*>(obstacleHitState.Get()))
    {
        trapped->Prepare(bicycle->GetObject());
    }
    for (const Coin* coin : ks::FindAllOfType<Coin>(true))
    {
        coin->PrepareEffects(SPARKLES_AT_ONCE);
    }
    if (runnerCamera)
    {
        runnerCamera->SetActive(true);
    }
    LevelCameraFollower();
    ActivateTraps();
    AttachCatcher();
    waitForEndCarRoutine = StartRoutine(DoWaitForEndCar());
    whirrRoutine = StartRoutine(DoWhirr());
    // Without this reset, a first coin taken within CoinLineGap of the previous ride's last one
    // would carry on that ride's rising notes.
    coinLine = 0;
    BuildMachine();
    // Init leads straight into FreeMove, so it comes last: the machine must already be stored in
    // stateMachine, because the data suppliers and FireLater read that member during transitions.
    stateMachine->Fire(RunTriggers::Init);
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> RunState::OnExited()
{
    StopEndCarWatch();
    StopWhirr();
    if (stateMachine)
    {
        // The any-state permit takes the machine to Exit, so the exit action of the current state
        // still runs; leaving Accelerate this way switches the under-attack camera off. The
        // machine itself is kept, so CurrentState can still be asked after the ride.
        stateMachine->Fire(RunTriggers::ExitRequest);
    }
    Release();
    return nullptr;
}

void RunState::StopEndCarWatch()
{
    if (waitForEndCarRoutine)
    {
        StopRoutine(waitForEndCarRoutine);
        // Clearing the handle makes a second call do nothing, which matters because both entry and
        // exit call this.
        waitForEndCarRoutine = {};
    }
}

void RunState::StopWhirr()
{
    if (whirrRoutine)
    {
        StopRoutine(whirrRoutine);
        whirrRoutine = {};
    }
}

void RunState::OnDestroy()
{
    Release();
}

void RunState::Release()
{
    if (catcher)
    {
        catcher->UnsubscribeTrapped(trappedSubscription);
        catcher->UnsubscribeCoinPickup(coinSubscription);
    }
    // Zero is an id the catcher never hands out, so calling Release again with the same catcher
    // removes no subscription.
    trappedSubscription = 0;
    coinSubscription = 0;
    if (exitToken)
    {
        exitToken->Cancel();
    }
}

RunStates RunState::CurrentState() const
{
    return stateMachine ? stateMachine->currentState() : RunStates::Default;
}

void RunState::LevelCameraFollower()
{
    if (PlayerFollower* follower = ks::FindFirstOfType<PlayerFollower>())
    {
        ks::RotateTo(follower->GetTransform(), {0.0f, 0.0f, 0.0f}, FOLLOWER_LEVEL_TIME);
    }
}

void RunState::ActivateTraps()
{
    // A separate list is sorted because Traps() is the stage's own const list. Traps that are gone
    // are left out first, since the sort key dereferences each one.
    std::vector<ks::Ref<Trap>> order;
    for (const ks::Ref<Trap>& trap : RunnerRoot::Instance().Traps())
    {
        if (trap)
        {
            order.push_back(trap);
        }
    }
    // Waits are started nearest first. Activation points 30, 10, 10 become 10, 10, 30, and the
    // stable sort keeps the two equal ones in list order.
    std::ranges::stable_sort(order, {},
                             [](const ks::Ref<Trap>& trap) { return trap->ActivatePositionZ(); });
    for (const ks::Ref<Trap>& trap : order)
    {
        EnqueueTrapActivation(trap, exitToken->Token()).Forget();
    }
}

// Both parameters are taken by value so that they live in the coroutine's own frame. The list that
// ActivateTraps loops over is gone long before the wait ends, and a reference into it would
// dangle.
ks::Task<> RunState::EnqueueTrapActivation(ks::Ref<Trap> trap, ks::CancellationToken token)
{
    // The predicate captures this copy and not the member, so a later entry that assigns another
    // bicycle does not change which one this wait follows.
    ks::Ref<Thief::Bicycle> rider = bicycle;
    // Re-read every frame: a trap that moves shifts its own activation point.
    // A trap gone with its scene ends the wait and is skipped; a bicycle gone
    // holds the wait until the ride ends.
    co_await ks::WaitWhile(
        [trap, rider] {
            // The comparison is strict: with an activation point of 40, a bicycle at 39.9 keeps
            // waiting and one at exactly 40 goes on.
            return trap &&
                   (!rider || rider->GetTransform().Position().z < trap->ActivatePositionZ());
        },
        token);
    // The wait also ends when the trap has gone, so reaching this line does not prove that there
    // is one to activate.
    if (trap)
    {
        trap->Activate();
    }
}

void RunState::AttachCatcher()
{
    ks::Transform& bike = bicycle->GetTransform();
    ks::SceneObject* made = ks::Instantiate(obstacleCatcherTemplate, &bike);
    catcher = made != nullptr ? made->GetComponent<ObstacleCatcher>() : nullptr;
    // A missing catcher does not stop the ride. The machine, the trap activations and the end-car
    // watch work without it; only contacts are lost.
    if (!catcher)
    {
        ks::Debug::LogError(ks::ShownPlace(*this) +
                            ": field \"obstacleCatcherTemplate\" makes no ObstacleCatcher; traps "
                            "and coins go unnoticed");
        return;
    }
    made->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Both handlers capture this, while the catcher hangs on the bicycle and may outlive this
    // component. The ids are kept so that Release can remove the handlers in time.
    trappedSubscription = catcher->SubscribeTrapped([this](Trap& trap) { OnTrapped(trap); });
    coinSubscription = catcher->SubscribeCoinPickup([this](Coin& coin) { OnCoinPickup(coin); });
}

void RunState::BuildMachine()
{
    stateMachine = std::make_shared<Machine>(RunStates::Default);
    Machine& machine = *stateMachine;
    machine.Configure(RunStates::Default).Permit(RunTriggers::Init, RunStates::FreeMove);
    machine.Configure(RunStates::AnyState)
        .SetAsAnyState()
        .Permit(RunTriggers::ExitRequest, RunStates::Exit);
    machine.Configure(RunStates::FreeMove, freeMoveState.Get())
        .Permit(RunTriggers::Trapped, RunStates::Trapped);
    // Apart from the any-state exit, Landed is the one way out of here. A Trapped trigger during
    // the jump has no permit, so it does not start the sequence over.
    machine.Configure(RunStates::Trapped, obstacleHitState.Get())
        .OnGetStateData(
            [this](const Transition&) -> std::shared_ptr<EnterDataBase>
            {
                auto data = std::make_shared<TrappedState::EnterData>();
                // Read when the transition is made, not when the machine is built, so it is the
                // trap that OnTrapped stored just before firing.
                data->Trap = currentTrap;
                data->LandCallback = FireLater(RunTriggers::Landed);
                return data;
            })
        .Permit(RunTriggers::Landed, RunStates::Accelerate);
    // Uses the same controller as FreeMove; the entry data makes the difference. FreeMove is given
    // none here, while Accelerate passes a time, a curve and a callback that leads back to
    // FreeMove.
    machine.Configure(RunStates::Accelerate, freeMoveState.Get())
        .OnEnter([this] { SetUnderAttackCamera(true); })
        .OnExit([this] { SetUnderAttackCamera(false); })
        .OnGetStateData(
            [this](const Transition&) -> std::shared_ptr<EnterDataBase>
            {
                const LandingSettings& landing = GameSettings::Instance().LandingSettings;
                auto data = std::make_shared<FreeMove::EnterData>();
                data->AccelerationTime = landing.AccelerationTime;
                data->AccelerationCurve = landing.AccelerationCurve;
                data->Accelerated = FireLater(RunTriggers::Accelerated);
                return data;
            })
        .Permit(RunTriggers::Trapped, RunStates::Trapped)
        .Permit(RunTriggers::Accelerated, RunStates::FreeMove);
    machine.Configure(RunStates::Exit);
}

std::function<void()> RunState::FireLater(RunTriggers trigger) const
{
    // Held weakly: a callback that comes after this ride's machine was
    // replaced (or its component destroyed) reaches nothing.
    return [machine = std::weak_ptr<Machine>(stateMachine), trigger]
    {
        // The locked pointer also keeps the machine alive until Fire returns, even if the
        // transition makes stateMachine point to another one.
        if (const std::shared_ptr<Machine> live = machine.lock())
        {
            live->Fire(trigger);
        }
    };
}

void RunState::OnTrapped(Trap& trap)
{
    PlayGameSound(trap.HitSound(), {.position = trap.GetTransform().Position()});
    trap.PlayerTrapped();
    // Must be set before Fire, because entering Trapped reads it for the entry data. A hit in
    // mid-jump still updates it, though no new entry follows.
    currentTrap = &trap;
    stateMachine->Fire(RunTriggers::Trapped);
}

void RunState::OnCoinPickup(Coin& coin)
{
    const int value = coin.Collect();
    const glm::vec3 position = coin.GetTransform().Position();
    // Coins taken one soon after another are a line: each rings a semitone
    // above the last, up to CoinLineSteps; a gap starts the next line low.
    if (const GameSounds* sounds = GameSounds::Heard())
    {
        const double now = ks::Time::GameTime();
        // With CoinLineSteps at 4, coins in a line count 1, 2, 3, 4, 5 and then stay at 5. The
        // pitch factor is 2^((coinLine - 1) / 12): 1 for the first, about 1.06 for the second and
        // about 1.26 from the fifth on.
        coinLine = coinLine > 0 && now - lastCoinTime <= sounds->CoinLineGap
                       ? std::min(coinLine + 1, sounds->CoinLineSteps + 1)
                       : 1;
        lastCoinTime = now;
        PlayGameSound(&GameSounds::Coin,
                      {.position = position,
                       .pitch = std::exp2(static_cast<float>(coinLine - 1) / 12.0f)});
    }
    // Kept outside the sound branch, so the coin is credited even when Heard() gives null.
    GameRoot::Instance().AddCoin(value, position);
}

ks::Routine RunState::DoWaitForEndCar()
{
    ks::Ref<EndGameCar> car = ks::FindFirstOfType<EndGameCar>();
    if (!car)
    {
        ks::Debug::LogError(ks::ShownPlace(*this) +
                            ": no EndGameCar in the loaded scenes; the ride cannot finish");
        co_return;
    }
    // Dereferences both refs without a test, so callers check car and bicycle first, as the loop
    // conditions do by short-circuit.
    const auto distance = [&]
    { return glm::distance(car->GetTransform().Position(), bicycle->GetTransform().Position()); };
    while (car && bicycle &&
           distance() > GameSettings::Instance().MoveInCarSettings.StartCarDistance)
    {
        co_await ks::NextFrame();
    }
    // The loop ends either because the bicycle is near enough or because one of the two has gone;
    // this tells the cases apart before the car is used.
    if (!car || !bicycle)
    {
        co_return;
    }
    car->StartMoving(GameSettings::Instance().MoveInCarSettings.CarMovingSpeed);
    while (car && bicycle &&
           distance() > GameSettings::Instance().MoveInCarSettings.MoveInCarDistance)
    {
        co_await ks::NextFrame();
    }
    if (car && bicycle)
    {
        // This goes to the stage machine, not the ride machine. Leaving Run leads to OnExited,
        // which stops this very routine, so no work is placed after the call.
        RunnerRoot::Instance().Fire(Triggers::LevelFinish);
    }
}

ks::Routine RunState::DoWhirr()
{
    const GameSounds* sounds = GameSounds::Heard();
    if (sounds == nullptr || !bicycle)
    {
        co_return;
    }
    // The whirr climbs with the bicycle's speed along the track, however the
    // ride moves it (steering, a trapped jump, the climb back to speed).
    const float fullSpeed = std::max(GameSettings::Instance().RunnerSettings.MoveSpeed, 0.1f);
    const ks::Ref<Thief::Bicycle> ridden = bicycle;
    HeldVoice whirr(PlayGameSound(&GameSounds::BicycleWhirr,
                                  {.position = ridden->GetTransform().Position(),
                                   .pitch = sounds->WhirrPitchAtRest}));
    float lastZ = ridden->GetTransform().Position().z;
    while (ridden)
    {
        co_await ks::NextFrame();
        // The bicycle may have gone while the routine was suspended, so it is tested again before
        // its transform is read.
        if (!ridden)
        {
            break;
        }
        const glm::vec3 at = ridden->GetTransform().Position();
        const float dt = ks::Time::DeltaTime();
        // Speed is measured from the change in z, and a frame with no elapsed time counts as
        // standing still instead of dividing by zero.
        const float speed = dt > 0.0f ? (at.z - lastZ) / dt : 0.0f;
        lastZ = at.z;
        // Moving 0.1 units in 0.02 s is a speed of 5; with fullSpeed 10, t is 0.5, the pitch lies
        // halfway and the gain is 0.675. Riding backwards clamps to 0, and the 0.1 floor on
        // fullSpeed keeps the division valid when MoveSpeed is 0.
        const float t = std::clamp(speed / fullSpeed, 0.0f, 1.0f);
        whirr->SetPosition(at);
        whirr->SetPitch(sounds->WhirrPitchAtRest +
                        (sounds->WhirrPitchAtFullSpeed - sounds->WhirrPitchAtRest) * t);
        whirr->SetGain(0.35f + 0.65f * t);
    }
}

void RunState::SetUnderAttackCamera(bool active)
{
    if (underAttackCamera)
    {
        underAttackCamera->SetActive(active);
    }
}

void Describe(ks::Fields<RunState>& f)
{
    f.Field("runnerCamera", &RunState::runnerCamera);
    f.Field("underAttackCamera", &RunState::underAttackCamera);
    // AttachCatcher's error text spells out this field name, so a rename has to change both.
    f.Field("obstacleCatcherTemplate", &RunState::obstacleCatcherTemplate);
    f.Field("freeMoveState", &RunState::freeMoveState);
    f.Field("obstacleHitState", &RunState::obstacleHitState);
}

namespace
{
const ks::ComponentType<RunState> RUN_STATE_COMPONENT("RunState");
}

}  // namespace Runner
