#include "thief/thief_stage_root.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "game/game_root.h"
#include "game/player_data.h"
#include "platform/math/rotation.h"
#include "thief/arresting.h"
#include "thief/run_away.h"
#include "thief/stealing.h"
#include "thief_stage_fixture.h"

namespace
{

using Thief::GameStates;
using Thief::GameTriggers;
using Thief::ThiefGame;
using thief_testing::ThiefStageFixture;

class ThiefStageRootTest : public ThiefStageFixture
{
protected:
    // Picks the state lines out of the shared log in the order they were written, so one list
    // shows how the nested and outer machines interleave.
    std::vector<std::string> StateLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& text : log.Texts(ks::LogChannel::Log))
        {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test; a line with the words further in is left out.
            if (text.rfind("CURRENT STATE ", 0) == 0)
            {
                lines.push_back(text);
            }
        }
        return lines;
    }
};

TEST_F(ThiefStageRootTest, EnteringRunsLoadingAndReachesGameInsideTheOneCall)
{
    StartLevel();
    ASSERT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Thief);
    // StartLevel has already entered the stage once; without the clear, its lines would come
    // before those of the second entry and the exact comparison would fail.
    log.Clear();

    // A second entry, as a new level would make: a fresh machine from Default.
    Root().OnEntered(nullptr);
    EXPECT_EQ(Root().CurrentState(), GameStates::Game);
    EXPECT_EQ(Game().CurrentState(), ThiefGame::States::Searching);
    // A state's line is written once its controller has been entered, so the
    // nested Searching comes before the stage's Game.
    EXPECT_EQ(StateLines(),
              (std::vector<std::string>{"CURRENT STATE Loading", "CURRENT STATE Searching",
                                        "CURRENT STATE Game"}));

    // Loading switched control and follow on and listed the police in scene order.
    EXPECT_EQ(ks::FindFirstOfType<PlayerController>()->Current(), &Thief());
    EXPECT_EQ(ks::FindFirstOfType<PlayerFollower>()->CurrentPlayer.Get(), &Thief().GetTransform());
    ASSERT_NE(Root().Police(), nullptr);
    ASSERT_EQ(Root().Police()->size(), 2u);
    EXPECT_EQ((*Root().Police())[0].Get(), &Cop("Cop A"));
    EXPECT_EQ((*Root().Police())[1].Get(), &Cop("Cop B"));
    // The search-and-steal controller switched the cones on.
    EXPECT_TRUE(Cop("Cop A").GetFieldOfView()->GetObject().ActiveSelf());
    EXPECT_TRUE(Cop("Cop B").GetFieldOfView()->GetObject().ActiveSelf());
}

TEST_F(ThiefStageRootTest, TheftRidesOutAndReachesTheRunnerStageWithTheBicycle)
{
    StartLevel();
    Walk({4, 0, 0});
    ASSERT_EQ(Game().CurrentState(), ThiefGame::States::Stealing);
    // The loop stops on the first frame that leaves Game. The cap of 200 only bounds a stage that
    // never leaves, and the assertion after it then reports the state it was stuck in.
    for (int frame = 0; frame < 200 && Root().CurrentState() == GameStates::Game; ++frame)
    {
        Frames(1);
    }
    ASSERT_EQ(Root().CurrentState(), GameStates::RunAway);
    EXPECT_EQ(Game().CurrentState(), ThiefGame::States::Exited);
    ASSERT_EQ(RunAwayStandIn().entered, 1);
    auto rideOut = std::dynamic_pointer_cast<Thief::RunAway::EnterData>(RunAwayStandIn().lastData);
    ASSERT_NE(rideOut, nullptr);
    EXPECT_EQ(rideOut->TargetBicycle.Get(), &Bike("Red"));
    EXPECT_EQ(GameRoot::Instance().ExpCollected(), 10) << "the bicycle's reward is credited";
    EXPECT_EQ(PlayerData::Instance().CurrentCharacterLevel(), 2);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Thief)
        << "the game root waits for the ride-out to end";

    // This one call has to carry the bicycle through both machines: the stage goes to Exit, the
    // game root moves on to Runner, and the runner stage receives the same Red that was stolen.
    Root().Fire(GameTriggers::RanAway);
    EXPECT_EQ(Root().CurrentState(), GameStates::Exit);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Runner);
    ASSERT_NE(RunnerStage().enterData, nullptr);
    EXPECT_EQ(RunnerStage().enterData->Bicycle.Get(), &Bike("Red"));
}

TEST_F(ThiefStageRootTest, ARestartDuringTheRideOutLeavesTheGameRootRestarting)
{
    StartLevel();
    Walk({4, 0, 0});
    for (int frame = 0; frame < 200 && Root().CurrentState() == GameStates::Game; ++frame)
    {
        Frames(1);
    }
    ASSERT_EQ(Root().CurrentState(), GameStates::RunAway);

    // Leaving RunAway fires the game root's BikeStolen while the game root is
    // inside its own transition; it then finds BikeStolen not permitted.
    GameRoot::Instance().Fire(GameRoot::Triggers::RestartRequest);
    // The stage must still finish its exit although its trigger was refused: RunAway is left
    // exactly once, the game root keeps Restart, and the runner stage is never entered.
    EXPECT_EQ(Root().CurrentState(), GameStates::Exit);
    EXPECT_EQ(RunAwayStandIn().exited, 1);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Restart);
    EXPECT_EQ(RunnerStage().entered, 0);
}

// Starts a theft and an arrest at once. CatchTime and the countdown are both 2 s, so the head
// start given to Cop B's anger decides which ends first.
TEST_F(ThiefStageRootTest, ArrestWhileStealingStopsTheCountdownAndEndsInFail)
{
    StartLevel();
    Walk({4, 0, 0});
    // Half angry already: the catch comes well before the bar fills.
    Seen(Cop("Cop B"), true);
    Cop("Cop B").SetAngry(0.5f);
    for (int frame = 0; frame < 200 && Root().CurrentState() == GameStates::Game; ++frame)
    {
        Frames(1);
    }
    ASSERT_EQ(Root().CurrentState(), GameStates::Arresting);
    EXPECT_EQ(Game().CurrentState(), ThiefGame::States::Exited);
    // Cop A never saw the thief, so his cone being off shows that leaving the search switches off
    // the cones of all the police, not just the one who made the catch.
    EXPECT_FALSE(Cop("Cop A").GetFieldOfView()->GetObject().ActiveSelf()) << "cones off";
    // Read after the arrest has begun; ten more frames must leave it unchanged, which a countdown
    // still running would not.
    const float progress = ks::FindFirstOfType<Thief::Stealing>()->Progress(Bike("Red"));
    Frames(10);
    EXPECT_FLOAT_EQ(ks::FindFirstOfType<Thief::Stealing>()->Progress(Bike("Red")), progress)
        << "the countdown stopped with the arrest";
    ASSERT_EQ(ArrestingStandIn().entered, 1);
    auto arrest =
        std::dynamic_pointer_cast<Thief::Arresting::EnterData>(ArrestingStandIn().lastData);
    ASSERT_NE(arrest, nullptr);
    // Both policemen are in the scene, so this tells the one who caught the thief from the first
    // one listed.
    EXPECT_EQ(arrest->Policeman.Get(), &Cop("Cop B"));

    // Arrested makes the game root enter Fail, and that in turn asks the stage to exit while it is
    // still handling Arrested. The request has to wait in the queue, yet it has run by the time
    // Fire returns.
    Root().Fire(GameTriggers::Arrested);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Fail);
    EXPECT_EQ(Root().CurrentState(), GameStates::Exit) << "the queued ExitRequest ran";
    // Red's 10 experience is credited for a finished theft only, and this one was cut short.
    EXPECT_EQ(GameRoot::Instance().ExpCollected(), 0);
}

TEST_F(ThiefStageRootTest, LeavingTheStageMidSearchExitsItsControllerAndAnswersNoBicycle)
{
    StartLevel();
    // The walk puts the thief in Red's zone, so the stage is left with a theft under way and not
    // yet complete.
    Walk({4, 0, 0});
    // OnExited is called directly, without the game root, so that its answer can be inspected. The
    // data itself is not null; only the bicycle in it is.
    auto exit = std::dynamic_pointer_cast<Thief::ThiefStageRoot::ExitData>(Root().OnExited());
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->Bicycle.Get(), nullptr);
    EXPECT_EQ(Root().CurrentState(), GameStates::Exit);
    EXPECT_EQ(Game().CurrentState(), ThiefGame::States::Exited);
    EXPECT_FALSE(Cop("Cop B").GetFieldOfView()->GetObject().ActiveSelf());
}

TEST_F(ThiefStageRootTest, BicyclesAreFoundOnceAndKeptForTheComponentsLifetime)
{
    StartLevel();
    // The list is copied, so the later comparison is with the contents at the first read even if
    // the root's own list were to change.
    const std::vector<Thief::Bicycle*> first = Root().Bicycles();
    ASSERT_EQ(first, (std::vector<Thief::Bicycle*>{&Bike("Red"), &Bike("Blue")}));
    ks::SceneObject::Create("Green").AddComponent<Thief::Bicycle>();
    EXPECT_EQ(Root().Bicycles(), first) << "a bicycle made after the first read is never in it";
}

TEST_F(ThiefStageRootTest, PlayerIsFoundAgainAfterTheCachedThiefIsDestroyed)
{
    StartLevel();
    ThiefPlayer* first = Root().Player();
    ASSERT_EQ(first, &Thief());
    ks::Destroy(first->GetObject());
    // Created after the Destroy call but before a frame has run, so the lookup has to pass over
    // the dying thief and choose this one.
    auto& second = ks::SceneObject::Create("Second Thief").AddComponent<ThiefPlayer>();
    EXPECT_EQ(Root().Player(), &second) << "a thief being destroyed is gone already";
    // The second check repeats the lookup once a frame has passed, when the new thief must still
    // be the answer.
    Frames(1);
    EXPECT_EQ(Root().Player(), &second);
    EXPECT_EQ(&Root().PlayerObject(), &second.GetObject());
}

TEST_F(ThiefStageRootTest, PutPlayerToBicycleSeatsTheThiefAtItsOriginWithItsOrientation)
{
    StartLevel();
    Thief::Bicycle& bike = Bike("Blue");
    bike.GetTransform().SetRotation(ks::FromEuler({0, 90, 0}));
    ks::Transform& thief = Thief().GetTransform();
    // The thief starts away from the bicycle, turned and tilted, so a seat that kept any of his
    // old position or rotation would show.
    thief.SetPosition({7, 1, -3});
    thief.SetRotation(ks::FromEuler({0, 30, 10}));

    Root().PutPlayerToBicycle(bike);
    EXPECT_EQ(thief.Parent(), &bike.GetTransform());
    // The local position is set outright and can be compared exactly; the world values pass
    // through the bicycle's rotated transform and need a tolerance.
    EXPECT_EQ(thief.LocalPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(thief.Position(), glm::vec3(-4, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(ks::Angle(thief.Rotation(), bike.GetTransform().Rotation()), 0.0f, 1e-3f);
}

TEST_F(ThiefStageRootTest, ControlAndFollowAreSwitchedForTheThiefOnly)
{
    StartLevel();
    auto* controller = ks::FindFirstOfType<PlayerController>();
    auto* follower = ks::FindFirstOfType<PlayerFollower>();
    // Loading left both switches on, so turning them off first makes each later check see a real
    // change, in both directions.
    Root().TogglePlayerControl(false);
    Root().ToggleCameraFollow(false);
    EXPECT_EQ(controller->Current(), nullptr);
    EXPECT_EQ(follower->CurrentPlayer.Get(), nullptr);
    Root().TogglePlayerControl(true);
    Root().ToggleCameraFollow(true);
    EXPECT_EQ(controller->Current(), &Thief());
    EXPECT_EQ(follower->CurrentPlayer.Get(), &Thief().GetTransform());
}

TEST_F(ThiefStageRootTest, TempRestartAsksTheGameRootForARestart)
{
    StartLevel();
    Root().TempRestart();
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Restart);
}

}  // namespace
