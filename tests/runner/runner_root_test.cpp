/*
 * Checks how the runner root drives its states: Run on entry, then MoveIntoCar and Complete, or
 * Fail, and Exit when it is left. The tests place the bicycle by hand, fire triggers and compare
 * the root's state with the calls its controllers counted. The progress bar is read after stepping
 * frames, since its fill follows the bicycle's z only while the ride runs.
 */
#include "runner/runner_root.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/interface/image.h"
#include "ride_fixture.h"
#include "runner/move_in_car.h"

namespace
{

using Runner::States;
using Runner::Triggers;
using shell_test::StandInController;

// The runner root with a stand-in ride controller, so that the bicycle moves
// only where a test puts it.
class RunnerRootTest : public ride_test::RideFixture
{
protected:
    RunnerRootTest()
    {
        riding = &ks::SceneObject::Create("Riding").AddComponent<StandInController>();
        // Replaces the ride's controller before a test calls Enter(), because the entry itself
        // starts that controller.
        root->runState = Runner::StateControllerRef(riding);
    }

    float Progress() const { return progressBarObject->GetComponent<ks::Image>()->FillAmount(); }

    StandInController* riding = nullptr;
};

TEST_F(RunnerRootTest, TheRideSwapsTheExpBarForTheProgressBarBeforeItsControllerStarts)
{
    bool barShownFirst = false;
    // Looks at the bars from inside the controller's own entry, as a check after Enter() could not
    // tell which came first.
    riding->onEntered = [&]
    { barShownFirst = progressBarObject->ActiveSelf() && !expBarObject->ActiveSelf(); };
    Enter();
    EXPECT_EQ(root->CurrentState(), States::Run);
    EXPECT_EQ(root->Bicycle(), bicycle);
    EXPECT_EQ(riding->entered, 1);
    EXPECT_EQ(riding->lastData, nullptr);
    EXPECT_TRUE(barShownFirst);
    EXPECT_TRUE(log.Contains("CURRENT STATE Run"));
}

TEST_F(RunnerRootTest, TheProgressBarFollowsTheBicycleFromItsStartToTheCarsFirstPosition)
{
    PlaceBicycle(40);
    Enter();
    EXPECT_FLOAT_EQ(Progress(), 0.0f);  // the first step runs inside the entry
    struct Case
    {
        float z;
        float progress;
    };
    // With the start at 40 and the car at 200, z 120 gives (120 - 40) / (200 - 40) = 0.5.
    // Positions behind the start or past the car are held at 0 and 1.
    for (const Case& c : {Case{120, 0.5f}, Case{10, 0.0f}, Case{200, 1.0f}, Case{260, 1.0f}})
    {
        PlaceBicycle(c.z);
        Frames(1);
        EXPECT_NEAR(Progress(), c.progress, 1e-5f) << "at z " << c.z;
    }
    // The car driving off does not move the end of the bar.
    car->GetTransform().SetPosition({0, 0, 400});
    // Measured to the car's new z the bar would show 80 / 360, about 0.22, so 0.5 proves the end
    // was fixed at entry.
    PlaceBicycle(120);
    Frames(1);
    EXPECT_NEAR(Progress(), 0.5f, 1e-5f);
}

TEST_F(RunnerRootTest, TheProgressBarStaysEmptyWhenTheRideStartsAtTheCar)
{
    // Start and end coincide, so the distance to divide by is zero; the bar must read 0 even after
    // the bicycle moves on.
    PlaceBicycle(CAR_Z);
    Enter();
    PlaceBicycle(CAR_Z + 50);
    Frames(2);
    EXPECT_FLOAT_EQ(Progress(), 0.0f);
}

TEST_F(RunnerRootTest, TheGetawayCompletesTheStageAndTheExitFollows)
{
    Enter();
    root->Fire(Triggers::LevelFinish);
    EXPECT_EQ(root->CurrentState(), States::MoveIntoCar);
    EXPECT_EQ(riding->exited, 1);
    EXPECT_FALSE(progressBarObject->ActiveSelf());
    // The root hands the next controller a record with a callback. The assertion stops the test
    // before a null record could be used below.
    auto data = std::dynamic_pointer_cast<Runner::MoveInCar::EnterData>(moveInCar->lastData);
    ASSERT_NE(data, nullptr);

    // The bar is no longer filled once the ride is over.
    const float shown = Progress();
    PlaceBicycle(150);
    Frames(2);
    EXPECT_FLOAT_EQ(Progress(), shown);

    // Plays the part of the finished car sequence: calling back is what moves the root on to
    // Complete.
    data->Completed();
    EXPECT_EQ(root->CurrentState(), States::Complete);
    root->OnExited();
    EXPECT_EQ(root->CurrentState(), States::Exit);
}

TEST_F(RunnerRootTest, TheCatchEndsInFailAndLateTriggersAreLoggedAndIgnored)
{
    Enter();
    root->Fire(Triggers::MovedInCar);
    EXPECT_EQ(root->CurrentState(), States::Run);
    EXPECT_TRUE(log.Contains("'MovedInCar' trigger is not configured for 'Run' state."));

    root->Fire(Triggers::PoliceCatchPlayer);
    EXPECT_EQ(root->CurrentState(), States::Fail);
    EXPECT_EQ(fail->entered, 1);
    EXPECT_EQ(fail->lastData, nullptr);
    EXPECT_EQ(riding->exited, 1);
    // The same trigger leads from Run to MoveIntoCar, so the zero entries below show that Fail
    // ignores it.
    root->Fire(Triggers::LevelFinish);
    EXPECT_EQ(root->CurrentState(), States::Fail);
    EXPECT_EQ(moveInCar->entered, 0);
    root->OnExited();
    EXPECT_EQ(root->CurrentState(), States::Exit);
    EXPECT_EQ(fail->exited, 1);
}

TEST_F(RunnerRootTest, LeavingDuringTheRideHidesTheBarThenEndsTheRide)
{
    Enter();
    bool barHiddenFirst = false;
    riding->onExited = [&] { barHiddenFirst = !progressBarObject->ActiveSelf(); };
    root->OnExited();
    EXPECT_TRUE(barHiddenFirst);
    EXPECT_EQ(riding->exited, 1);
    EXPECT_EQ(root->CurrentState(), States::Exit);
}

TEST_F(RunnerRootTest, EveryEntryCollectsTheTrapsAnewAndAWrongRecordStartsNothing)
{
    AddTrap("First", 50, 0);
    Enter();
    EXPECT_EQ(root->Traps().size(), 1u);
    root->OnExited();
    AddTrap("Second", 80, 0);
    ks::SceneObject& hidden = ks::SceneObject::Create({.name = "Hidden", .active = false});
    hidden.AddComponent<ride_test::ProbeTrap>();
    PlaceBicycle(30);
    Enter();
    EXPECT_EQ(root->CurrentState(), States::Run);
    EXPECT_EQ(root->Traps().size(), 2u);  // the inactive one is left out
    EXPECT_EQ(riding->entered, 2);
    EXPECT_FLOAT_EQ(Progress(), 0.0f);  // measured from the new start

    root->OnExited();
    // A plain base record is not the type the root expects: it logs that, stays in Exit and leaves
    // the ride's entry count at 2.
    root->OnEntered(std::make_shared<Morvane::StateMachine::EnterDataBase>());
    EXPECT_TRUE(log.Contains("RunnerRoot entered without a RunnerRoot::EnterData"));
    EXPECT_EQ(root->CurrentState(), States::Exit);
    EXPECT_EQ(riding->entered, 2);
}

}  // namespace
