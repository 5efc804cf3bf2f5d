/*
 * Drives the bicycle-stealing countdown frame by frame and checks its bar, its saved progress and
 * its completion report. SetUp builds the controller with a hidden bar and two bicycles; Enter
 * plays the state machine's part by handing over a target and a callback that counts completions,
 * and OnExited ends the visit. Between the two, a frame adds DT / STEAL_TIME, or 1/120, to the
 * target's progress, which the bar mirrors and which outlives the exit. Later tests wire the
 * controller from a template, run it inside a real state machine and enter it with unusable data.
 */
#include "thief/stealing.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/application.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/interface/image.h"
#include "statemachine/state_machine.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"
#include "ui/ui_activator.h"

namespace
{

using ks::SceneObject;
using Thief::Bicycle;
using Thief::Stealing;

constexpr float DT = 1.0f / 60.0f;
// Repeats the Time in the settings that SetUp writes, as BAR_OFFSET repeats their BarOffset;
// change them together.
constexpr float STEAL_TIME = 2.0f;
const glm::vec3 BAR_OFFSET{0.0f, 2.5f, 0.0f};

// A stealing controller whose bar (hidden at first) fills over 2 s, and two
// bicycles to steal.
class StealingTest : public ks::testing::EngineFixture
{
protected:
    void SetUp() override
    {
        assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {
            "StealingStateSettings": {"Time": 2, "BarOffset": [0, 2.5, 0]}}})");
        assets.Write("templates/Bike.template", R"({"name": "Bike", "components": [
            {"type": "Bicycle", "fields": {"level": 1, "reward": {"ExpReward": {"Exp": 5}}}}]})");
        ks::Resources::SetRoot(assets.Path());

        // One object carries the image, the activator, the bar and the attacher, so its active
        // flag tells whether the whole bar is shown.
        SceneObject& barObject = SceneObject::Create({.name = "Bar", .active = false});
        fill = &barObject.AddComponent<ks::Image>();
        barObject.AddComponent<UI::UIActivator>();
        stealing = &SceneObject::Create("Stealing").AddComponent<Stealing>();
        stealing->bar = &barObject.AddComponent<UI::Bar>();
        stealing->bar->target = fill;
        stealing->barAttacher = &barObject.AddComponent<UI::ToWorldAttacher>();
        bar = &barObject;
        first = MakeBicycle({0, 0, 5});
        second = MakeBicycle({6, 0, 5});
        // The search-and-steal controller enters from inside a frame, where
        // the frame's delta time is known.
        Frames(1);
    }
    Bicycle* MakeBicycle(glm::vec3 position)
    {
        std::string error;
        const ks::Template bike = ks::Template::Load("templates/Bike.template", error);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A failed
        // instantiation comes back as null.
        EXPECT_TRUE(bike) << error;
        SceneObject* made = ks::Instantiate(bike, position, glm::quat(1, 0, 0, 0));
        return made != nullptr ? made->GetComponent<Bicycle>() : nullptr;
    }

    // Each entry gets a fresh record, while completions adds up over all entries of a test, so a
    // late report from an earlier visit would be counted too.
    void Enter(Bicycle& bicycle)
    {
        auto data = std::make_shared<Stealing::EnterData>();
        data->Target = &bicycle;
        data->OnComplete = [this] { ++completions; };
        stealing->OnEntered(data);
    }

    float Fill() const { return fill->FillAmount(); }

    ks::testing::AssetFolder assets;
    Stealing* stealing = nullptr;
    SceneObject* bar = nullptr;
    ks::Image* fill = nullptr;
    // Plain pointers into the scene: once a test destroys a bicycle, its pointer must not be
    // followed again.
    Bicycle* first = nullptr;
    Bicycle* second = nullptr;
    int completions = 0;
};

TEST_F(StealingTest, ShowsTheBarOverTheBicycleAndStartsFillingInsideTheEntry)
{
    Enter(*first);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(stealing->barAttacher->AttachedTransform.Get(), &first->GetTransform());
    EXPECT_EQ(stealing->barAttacher->Offset, BAR_OFFSET);
    // One step of 1/60 s out of 2 s is 1/120, about 0.0083.
    EXPECT_FLOAT_EQ(Fill(), DT / STEAL_TIME) << "the first step runs at once";
    EXPECT_FLOAT_EQ(stealing->Progress(*first), DT / STEAL_TIME);
}

TEST_F(StealingTest, TwoSecondsFillTheBarAndTheTheftIsReportedOneFrameLater)
{
    Enter(*first);
    int frames = 0;
    // The limit of 200 frames ends the loop if the bar stops filling. The check inside also covers
    // the very frame that fills the bar, which must not report yet.
    while (Fill() < 1.0f && frames < 200)
    {
        Frames(1);
        ++frames;
        ASSERT_EQ(completions, 0) << "reported before the bar showed full, frame " << frames;
    }
    // The entry step and `frames` more steps filled it: about 2 s of frames.
    EXPECT_NEAR(static_cast<float>(frames + 1) * DT, STEAL_TIME, 1.5f * DT);
    Frames(1);
    EXPECT_EQ(completions, 1) << "reported in the frame after the bar became full";
    Frames(5);
    EXPECT_EQ(completions, 1) << "and only once";
}

// The game paused mid-countdown (the window lost focus): the bar holds its
// fill for as long as the pause lasts and fills on from there.
TEST_F(StealingTest, APauseHoldsTheBarAndResumeFillsOnFromThere)
{
    Enter(*first);
    Frames(30);
    const float before = Fill();
    ks::Application::Pause();
    // 10 s of frames, five times the countdown, so time leaking through the pause would fill the
    // bar.
    Frames(600);
    EXPECT_FLOAT_EQ(Fill(), before);
    EXPECT_EQ(completions, 0);
    ks::Application::Resume();
    Frames(1);
    EXPECT_NEAR(Fill(), before + DT / STEAL_TIME, 1e-6f) << "one step on, as if never paused";
    // A full bar that is still unreported must have filled in the last of these frames, since the
    // report follows one frame later. With the entry's step that makes 1 + 30 + 1 + 89 = 121
    // steps.
    Frames(89);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(Fill(), 1.0f) << "full at 2 s of game time";
    Frames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(StealingTest, SteppingOutKeepsTheProgressAndReEntryResumesFromIt)
{
    Enter(*first);
    // Stops about 48 steps in (0.4 * 120), where the progress is neither empty nor full.
    while (stealing->Progress(*first) < 0.4f)
    {
        Frames(1);
    }
    const float saved = stealing->Progress(*first);
    EXPECT_EQ(stealing->OnExited(), nullptr);
    // One second would add 0.5 to the progress if the countdown ran on after the exit.
    Frames(60);
    EXPECT_FALSE(bar->ActiveSelf()) << "the bar is hidden on exit";
    EXPECT_FLOAT_EQ(stealing->Progress(*first), saved) << "no filling while outside";

    Enter(*first);
    EXPECT_FLOAT_EQ(Fill(), saved + DT / STEAL_TIME) << "resumed plus one frame's increase";
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(completions, 0);
}

TEST_F(StealingTest, ProgressIsKeptPerBicycle)
{
    Enter(*first);
    // The entry's own step and 59 frames make 60 steps of 1/120, half the bar.
    Frames(59);
    stealing->OnExited();
    const float onFirst = stealing->Progress(*first);
    EXPECT_NEAR(onFirst, 0.5f, 1e-4f);

    Enter(*second);
    EXPECT_FLOAT_EQ(Fill(), DT / STEAL_TIME) << "the second bicycle starts from nothing";
    EXPECT_EQ(stealing->barAttacher->AttachedTransform.Get(), &second->GetTransform());
    Frames(30);
    stealing->OnExited();
    EXPECT_FLOAT_EQ(stealing->Progress(*first), onFirst) << "untouched by the other theft";
    // One step at entry and 30 frames make 31 steps, about 0.258.
    EXPECT_NEAR(stealing->Progress(*second), 31 * DT / STEAL_TIME, 1e-4f);
}

// The thief stepped out in the very frame the bar became full: the next entry
// completes the theft at once, inside the entry.
TEST_F(StealingTest, ABarAlreadyFullCompletesAtOnceOnReEntry)
{
    Enter(*first);
    while (Fill() < 1.0f)
    {
        Frames(1);
    }
    // Leaving before the next frame drops the pending report but keeps the full progress, from
    // which the re-entry completes.
    stealing->OnExited();
    Frames(3);
    ASSERT_EQ(completions, 0);
    EXPECT_GE(stealing->Progress(*first), 1.0f);
    Enter(*first);
    EXPECT_EQ(completions, 1);
}

TEST_F(StealingTest, EndsQuietlyWhenTheBicycleGoesMidCountdown)
{
    Enter(*first);
    Frames(10);
    ks::Destroy(first->GetObject());
    // 5 s, well past the 2 s countdown, so one that went on without its bicycle would have
    // reported or logged an error by now.
    Frames(300);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
    // The exit comes after the target is gone and has to cope with that as well.
    stealing->OnExited();
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

// A bicycle made after another one is gone never inherits its progress, even
// when it takes over the same memory.
TEST_F(StealingTest, ANewBicycleStartsFromNothing)
{
    Enter(*first);
    // Leaves 61 steps, just over half a bar, saved for the first bicycle, so inherited progress
    // would show clearly in the checks below.
    Frames(60);
    stealing->OnExited();
    ks::Destroy(first->GetObject());
    Frames(1);
    Bicycle* later = MakeBicycle({0, 0, 5});
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(stealing->Progress(*later), 0.0f);
    Enter(*later);
    EXPECT_FLOAT_EQ(Fill(), DT / STEAL_TIME);
}

TEST_F(StealingTest, SceneDataWiresTheBarAndItsAttacher)
{
    assets.Write("templates/Stealing.template", R"({"name": "Game",
      "components": [{"type": "Stealing", "fields": {"bar": "Game/Bar", "barAttacher": "Game/Bar"}}],
      "children": [{"name": "Bar", "active": false, "components": [
        {"type": "Image"}, {"type": "UIActivator"}, {"type": "Bar", "fields": {"target": "Game/Bar"}},
        {"type": "ToWorldAttacher"}]}]})");
    std::string error;
    const ks::Template made = ks::Template::Load("templates/Stealing.template", error);
    ASSERT_TRUE(made) << error;
    SceneObject* game = ks::Instantiate(made);
    ASSERT_NE(game, nullptr);
    Stealing& wired = *game->GetComponent<Stealing>();
    SceneObject& barChild = game->GetTransform().FindChild("Bar")->GetObject();
    EXPECT_EQ(wired.bar.Get(), barChild.GetComponent<UI::Bar>());
    EXPECT_EQ(wired.barAttacher.Get(), barChild.GetComponent<UI::ToWorldAttacher>());
    auto data = std::make_shared<Stealing::EnterData>();
    data->Target = first;
    // No OnComplete is set: the test looks at the first step, made inside the entry, and the theft
    // does not get as far as its report.
    wired.OnEntered(data);
    EXPECT_TRUE(barChild.ActiveSelf());
    EXPECT_FLOAT_EQ(barChild.GetComponent<ks::Image>()->FillAmount(), DT / STEAL_TIME);
}

// Just enough states to enter Stealing once and leave it through its own completion.
enum class States
{
    Default,
    Stealing,
    Completed,
};
enum class Triggers
{
    Init,
    BikeStolen,
};

// As the search-and-steal controller runs it: the completion fires the
// trigger that leaves the state, so the countdown is stopped from inside its
// own last step.
TEST_F(StealingTest, ACompletionThatLeavesTheStateEndsCleanly)
{
    using Machine = Morvane::StateMachine::StateMachine<States, Triggers>;
    Machine machine(States::Default);
    machine.Configure(States::Default).Permit(Triggers::Init, States::Stealing);
    // Here the machine calls the controller's entry and exit, which the other tests call by hand.
    machine.Configure(States::Stealing, stealing)
        .OnGetStateData(
            [&](const auto&)
            {
                auto data = std::make_shared<Stealing::EnterData>();
                data->Target = first;
                // Firing from within the callback makes the machine leave Stealing while the
                // countdown is still in its last step. The machine is captured by reference, so it
                // has to outlive the frames run below.
                data->OnComplete = [&]
                {
                    ++completions;
                    machine.Fire(Triggers::BikeStolen);
                };
                return data;
            })
        .Permit(Triggers::BikeStolen, States::Completed);
    machine.Configure(States::Completed);
    machine.Fire(Triggers::Init);
    // 2.5 s covers the 2 s countdown, the frame of the report and some frames after it, in which a
    // second report would show.
    Frames(150);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(machine.currentState(), States::Completed);
    // The hidden bar shows that the exit ran.
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

TEST_F(StealingTest, AnEntryWithoutABicycleIsReportedAndShowsNothing)
{
    auto noTarget = std::make_shared<Stealing::EnterData>();
    noTarget->OnComplete = [this] { ++completions; };
    // Three ways to lack a bicycle: no record, a record of the base type, and the right type with
    // its target unset.
    const std::shared_ptr<Morvane::StateMachine::EnterDataBase> records[] = {
        nullptr, std::make_shared<Morvane::StateMachine::EnterDataBase>(), noTarget};
    for (const auto& record : records)
    {
        // Cleared for each record, so that exactly one message is expected every time.
        log.Clear();
        stealing->OnEntered(record);
        EXPECT_EQ(log.Texts(ks::LogChannel::Error),
                  std::vector<std::string>{"Stealing entered without a bicycle to steal"});
        EXPECT_FALSE(bar->ActiveSelf());
        // Longer than a whole countdown, so a refused entry that started one anyway would reach
        // its report.
        Frames(150);
        EXPECT_EQ(completions, 0);
        stealing->OnExited();
    }
}

}  // namespace
