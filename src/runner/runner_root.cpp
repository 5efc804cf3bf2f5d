/*
 * Carries the runner stage from taking over a bicycle to a win, a capture or an exit. OnEntered
 * checks the entry data, stores the bicycle and the traps, then builds a new stage machine and
 * fires Init; the ride reads both through the singleton, so they must be in place first. Later
 * steps arrive as triggers, such as LevelFinish from the ride or MovedInCar from the getaway's
 * callback. The progress bar's routine belongs to the Run state: its enter action starts it and
 * its exit action stops it.
 */
#include "runner/runner_root.h"

#include <algorithm>

#include "game/game_root.h"
#include "hazards/trap.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "runner/end_game_car.h"
#include "runner/move_in_car.h"
#include "ui/ui_activator.h"
#include "platform/engine/shown_place.h"

namespace Runner
{

namespace
{

using Morvane::StateMachine::Action;

// The UIActivator sharing a widget's object; null when the widget or the
// activator is missing (a wiring fault: the widget simply stays as it is).
UI::UIActivator* ActivatorOf(const ks::Component* widget)
{
    return widget != nullptr ? widget->GetComponent<UI::UIActivator>() : nullptr;
}

// The activator's task is started and not awaited, so hiding one bar and showing another can
// overlap.
void Show(const ks::Component* widget, bool shown)
{
    if (UI::UIActivator* activator = ActivatorOf(widget))
    {
        (shown ? activator->Activate() : activator->Deactivate()).Forget();
    }
}

}  // namespace

void RunnerRoot::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    // The cast gives null both for null data and for a record of another type, so the one test
    // below covers both.
    const auto enter = std::dynamic_pointer_cast<EnterData>(data);
    if (!enter)
    {
        ks::Debug::LogError("RunnerRoot entered without a RunnerRoot::EnterData");
        return;
    }
    // Both checks come before any member changes, so a refused entry leaves the earlier bicycle,
    // trap list and machine as they were.
    if (!enter->Bicycle)
    {
        // Every part of the ride reads the bicycle; without one nothing can run.
        ks::Debug::LogError("RunnerRoot entered without a bicycle to ride");
        return;
    }
    bicycle = enter->Bicycle;
    // Without this, a second entry would keep the first one's traps in the list, and the ride
    // would schedule those still alive twice.
    traps.clear();
    for (Trap* trap : ks::FindAllOfType<Trap>())
    {
        traps.emplace_back(trap);
    }
    BuildMachine();
    stateMachine->Fire(Triggers::Init);
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> RunnerRoot::OnExited()
{
    // Goes through Fire for its null test, so an exit before any successful entry does nothing.
    Fire(Triggers::ExitRequest);
    return nullptr;
}

void RunnerRoot::Fire(Triggers trigger)
{
    if (stateMachine)
    {
        stateMachine->Fire(trigger);
    }
}

States RunnerRoot::CurrentState() const
{
    return stateMachine ? stateMachine->currentState() : States::Default;
}

void RunnerRoot::BuildMachine()
{
    // The previous entry's machine goes here; one that is still running (an
    // entry from inside its own transition) is kept alive by its Fire.
    stateMachine = std::make_shared<Machine>(States::Default);
    Machine& machine = *stateMachine;
    machine.Configure(States::Default).Permit(Triggers::Init, States::Run);
    machine.Configure(States::AnyState).SetAsAnyState().Permit(Triggers::ExitRequest, States::Exit);
    // PoliceCatchPlayer is permitted from Run alone: once LevelFinish has moved the stage on to
    // MoveIntoCar, a catch no longer leads to Fail.
    machine.Configure(States::Run, runState.Get())
        .OnEnter(Action::Bind<&RunnerRoot::ShowProgressBar>(this))
        .OnExit(Action::Bind<&RunnerRoot::HideProgressBar>(this))
        .Permit(Triggers::LevelFinish, States::MoveIntoCar)
        .Permit(Triggers::PoliceCatchPlayer, States::Fail);
    machine.Configure(States::MoveIntoCar, moveInCarState.Get())
        .OnGetStateData(
            [this](const Morvane::StateMachine::ITransition<States, Triggers>&)
                -> std::shared_ptr<Morvane::StateMachine::EnterDataBase>
            {
                auto data = std::make_shared<MoveInCar::EnterData>();
                // Held weakly: a getaway that completes after this entry's
                // machine was replaced reaches nothing.
                data->Completed = [machine = std::weak_ptr<Machine>(stateMachine)]
                {
                    if (const std::shared_ptr<Machine> live = machine.lock())
                    {
                        live->Fire(Triggers::MovedInCar);
                    }
                };
                return data;
            })
        .Permit(Triggers::MovedInCar, States::Complete);
    // Has no permits of its own. The win is handed to the game root, and the stage stays here
    // until ExitRequest.
    machine.Configure(States::Complete)
        .OnEnter([] { GameRoot::Instance().Fire(GameRoot::Triggers::Win); });
    machine.Configure(States::Fail, failState.Get());
    machine.Configure(States::Exit);
}

void RunnerRoot::ShowProgressBar()
{
    Show(expBar.Get(), false);
    Show(progressBar.Get(), true);
    // The handle must be kept, since DoUpdateBar loops without an end and HideProgressBar needs it
    // to stop the routine.
    updateBarRoutine = StartRoutine(DoUpdateBar());
}

void RunnerRoot::HideProgressBar()
{
    if (updateBarRoutine)
    {
        StopRoutine(updateBarRoutine);
        updateBarRoutine = {};
    }
    Show(progressBar.Get(), false);
}

ks::Routine RunnerRoot::DoUpdateBar()
{
    // Both ends of the scale are read once. The getaway car drives off later in the ride, and
    // following it would make the bar slow down or slip back.
    const float startZ = bicycle ? bicycle->GetTransform().Position().z : 0.0f;
    float endZ = startZ;
    if (const EndGameCar* car = ks::FindFirstOfType<EndGameCar>())
    {
        endZ = car->GetTransform().Position().z;
    }
    else
    {
        ks::Debug::LogError(ks::ShownPlace(*this) +
                            ": no EndGameCar in the loaded scenes; the progress bar stays empty");
    }
    while (true)
    {
        float progress = 0.0f;
        // Equal ends mean that no car was found or that there is no distance to cover; the test
        // avoids dividing by zero and leaves progress at 0.
        if (bicycle && endZ != startZ)
        {
            const float z = bicycle->GetTransform().Position().z;
            // From a start at 10 to a car at 210, a bicycle at 60 gives 50 / 200 = 0.25. Behind
            // the start it is held at 0, beyond the end at 1.
            progress = std::clamp((z - startZ) / (endZ - startZ), 0.0f, 1.0f);
        }
        if (progressBar)
        {
            progressBar->Refresh(progress);
        }
        co_await ks::NextFrame();
    }
}

void Describe(ks::Fields<RunnerRoot>& f)
{
    f.Inherit<ks::SceneSingleton<RunnerRoot>>();
    f.Field("policeFollower", &RunnerRoot::policeFollower);
    f.Field("runState", &RunnerRoot::runState);
    f.Field("moveInCarState", &RunnerRoot::moveInCarState);
    f.Field("failState", &RunnerRoot::failState);
    // This and expBar may be left unset: Show accepts a null widget, and DoUpdateBar tests
    // progressBar before each refresh.
    f.Field("progressBar", &RunnerRoot::progressBar);
    f.Field("expBar", &RunnerRoot::expBar);
}

namespace
{
const ks::ComponentType<RunnerRoot> RUNNER_ROOT_COMPONENT("RunnerRoot");
}

}  // namespace Runner
