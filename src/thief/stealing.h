// Stealing: the countdown of a theft. The search-and-steal controller runs
// it as the controller of its Stealing state while the thief stands in the
// zone of a bicycle he may take: a bar pinned over the bicycle fills, and
// when it is full the entry's OnComplete is called. Progress is kept per
// bicycle for the component's lifetime, so stepping out and back in resumes
// where the bar stopped.
//
//     machine.Configure(States::Stealing, stealing)
//         .OnGetStateData([this](const auto&) {
//             auto data = std::make_shared<Thief::Stealing::EnterData>();
//             data->Target = currentBike;
//             data->OnComplete = [this] { OnStealingTimerElapsed(); };
//             return data;
//         });
//
// The bar fills at 1 / StealingStateSettings.Time per second, starting in
// the frame of entry. The frame in which it reaches full still shows it
// full; the theft is reported in the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "statemachine/state_controller.h"
#include "thief/bicycle.h"
#include "ui/bar.h"
#include "ui/to_world_attacher.h"

namespace Thief
{

class Stealing : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        ks::Ref<Bicycle> Target;           // the bicycle to steal
        std::function<void()> OnComplete;  // called once the bar is full
    };

    // Shows the bar over the entry's Target and starts the countdown, whose
    // first step runs inside this call.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Stops the countdown and hides the bar; the progress stays. Answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // Saved progress of a bicycle, 0 when it has none (may end a little
    // above 1: the bar clamps what it shows).
    float Progress(const Bicycle& bicycle) const;

    // Scene-set: the countdown bar (its object carries the UIActivator that
    // shows and hides it) and what pins it over the bicycle.
    ks::Ref<UI::Bar> bar;
    ks::Ref<UI::ToWorldAttacher> barAttacher;

private:
    ks::Routine Countdown(float time, std::function<void()> onElapsed);
    void StopCountdown();
    // The steal bar's tick when a step of progress passes one of its marks.
    void Tick(float before, float after) const;
    void ShowBar(bool shown);
    // Keyed by lifetime identity: a bicycle made later never inherits the
    // progress of one that is gone.
    static std::uint64_t Key(const Bicycle& bicycle);

    ks::RoutineHandle countdownRoutine;
    ks::Ref<Bicycle> currentBike;
    std::unordered_map<std::uint64_t, float> stealProgress;
};

void Describe(ks::Fields<Stealing>& f);

}  // namespace Thief
