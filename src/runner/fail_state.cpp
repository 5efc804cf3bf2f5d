/*
 * Plays the caught ending as a chain of coroutines. OnEntered finds the bicycle and starts Catch,
 * which sets the coast and the pack's approach going, waits for the pack alone and hands over to
 * ShowFailScreen, which waits again and fires the trigger. Without a bicycle nothing starts, so
 * the trigger is not fired.
 */
#include "runner/fail_state.h"

#include "game/game_root.h"
#include "game/game_settings.h"
#include "hazards/police_follower.h"
#include "platform/async/waits.h"
#include "platform/async/when.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/shown_place.h"
#include "platform/tween/transform_tweens.h"
#include "runner/runner_root.h"

namespace Runner
{

void FailState::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase>)
{
    Thief::Bicycle* bicycle = RunnerRoot::Instance().Bicycle();
    if (bicycle == nullptr)
    {
        ks::Debug::LogError("FailState: the runner stage has no bicycle");
        return;
    }
    Catch(&bicycle->GetTransform()).Forget();
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> FailState::OnExited()
{
    return nullptr;
}

ks::Task<> FailState::Catch(ks::Ref<ks::Transform> bicycle)
{
    const ks::CancellationToken destroyToken = GetDestroyCancellationToken();
    const FailStateSettings& settings = GameSettings::Instance().FailStateSettings;
    // Fixed once, along world forward whatever way the bicycle faces. From z = 50 with a
    // StopDistance of 10 the stop point is z = 60 and the pack's target z = 58.
    const glm::vec3 stop = bicycle->Position() + ks::WORLD_FORWARD * settings.StopDistance;

    // Null both when no follower is set and when it is of another type.
    auto* pack = dynamic_cast<::PoliceFollower*>(RunnerRoot::Instance().PoliceFollower());
    // Without a pack the catch goes on as if it had arrived at once.
    ks::Task<> arrival =
        pack != nullptr
            ? pack->MoveToPosition(stop - ks::WORLD_FORWARD * POLICE_STOP_SHORT, destroyToken)
            : ks::Delay(0, destroyToken);
    if (pack == nullptr)
    {
        ks::Debug::LogError(ks::ShownPlace(RunnerRoot::Instance()) +
                            ": field \"policeFollower\" is not set; nobody closes in");
    }
    // Not awaited, so the length of the coast does not delay the effect or the screen.
    ks::MoveTo(*bicycle, stop, settings.StopTime);
    co_await arrival;

    if (VFX)
    {
        VFX->PlayAt(stop);
    }
    co_await ShowFailScreen();
}

ks::Task<> FailState::ShowFailScreen()
{
    const float delay = GameSettings::Instance().FailStateSettings.DelayBeforeScreen;
    // The delay takes whole milliseconds: 1.25 s becomes 1250, and any fraction of a millisecond
    // is cut off.
    co_await ks::Delay(static_cast<int>(delay * 1000.0f), GetDestroyCancellationToken());
    GameRoot::Instance().Fire(GameRoot::Triggers::Fail);
}

void Describe(ks::Fields<FailState>& f)
{
    f.Field("VFX", &FailState::VFX);
}

namespace
{
const ks::ComponentType<FailState> FAIL_STATE_COMPONENT("FailState");
}

}  // namespace Runner
