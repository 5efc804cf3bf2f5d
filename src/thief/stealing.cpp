#include "thief/stealing.h"

#include <cmath>

#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "ui/ui_activator.h"

namespace Thief
{

void Stealing::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    const auto enter = std::dynamic_pointer_cast<EnterData>(data);
    if (!enter || !enter->Target)
    {
        // The search-and-steal controller always hands a record with a live
        // bicycle; anything else is a wiring fault, reported rather than
        // crashed on.
        ks::Debug::LogError("Stealing entered without a bicycle to steal");
        return;
    }
    StopCountdown();  // entered twice without an exit: one countdown only
    currentBike = enter->Target;
    ShowBar(true);
    const StealingStateSettings& settings = GameSettings::Instance().StealingStateSettings;
    if (barAttacher)
    {
        barAttacher->AttachedTransform = &currentBike->GetTransform();
        barAttacher->Offset = settings.BarOffset;
    }
    countdownRoutine = StartRoutine(Countdown(settings.Time, enter->OnComplete));
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> Stealing::OnExited()
{
    StopCountdown();
    ShowBar(false);
    return nullptr;
}

float Stealing::Progress(const Bicycle& bicycle) const
{
    const auto saved = stealProgress.find(Key(bicycle));
    return saved == stealProgress.end() ? 0.0f : saved->second;
}

ks::Routine Stealing::Countdown(float time, std::function<void()> onElapsed)
{
    float t = stealProgress.try_emplace(Key(*currentBike), 0.0f).first->second;
    while (true)
    {
        // Tested before the increase: the step that fills the bar still
        // shows it full, and the theft is reported one frame later.
        if (t >= 1.0f)
        {
            if (currentBike)
            {
                PlayGameSound(&GameSounds::Bell,
                              {.position = currentBike->GetTransform().Position()});
            }
            if (onElapsed)
            {
                onElapsed();
            }
            co_return;
        }
        if (!currentBike)
        {
            co_return;  // the bicycle went with its scene
        }
        // A Time of zero or less in the settings would never fill (or fill
        // with NaN); such a bar fills in one step instead.
        const float before = t;
        t += time > 0.0f ? ks::Time::DeltaTime() / time : 1.0f;
        Tick(before, t);
        if (bar)
        {
            bar->Refresh(t);
        }
        stealProgress[Key(*currentBike)] = t;
        co_await ks::NextFrame();
    }
}

void Stealing::Tick(float before, float after) const
{
    const GameSounds* sounds = GameSounds::Heard();
    if (sounds == nullptr || !currentBike)
    {
        return;
    }
    // A tick each time the bar passes one of StealTicks marks, higher as it
    // fills; the full bar rings the bell instead.
    const auto marks = static_cast<float>(sounds->StealTicks);
    const float passed = std::floor(std::min(after, 1.0f) * marks);
    if (passed > std::floor(before * marks) && after < 1.0f)
    {
        PlayGameSound(&GameSounds::StealTick,
                      {.position = currentBike->GetTransform().Position(),
                       .pitch = std::exp2(sounds->StealTickPitchRise * passed / marks)});
    }
}

void Stealing::StopCountdown()
{
    if (countdownRoutine)
    {
        StopRoutine(countdownRoutine);
        countdownRoutine = {};
    }
}

void Stealing::ShowBar(bool shown)
{
    UI::UIActivator* activator = bar ? bar->GetComponent<UI::UIActivator>() : nullptr;
    if (activator != nullptr)
    {
        (shown ? activator->Activate() : activator->Deactivate()).Forget();
    }
}

std::uint64_t Stealing::Key(const Bicycle& bicycle)
{
    const ks::LifetimeId id = bicycle.GetLifetimeId();
    return (std::uint64_t{id.generation} << 32) | id.index;
}

void Describe(ks::Fields<Stealing>& f)
{
    f.Field("bar", &Stealing::bar);
    f.Field("barAttacher", &Stealing::barAttacher);
}

namespace
{
const ks::ComponentType<Stealing> STEALING_COMPONENT("Stealing");
}

}  // namespace Thief
