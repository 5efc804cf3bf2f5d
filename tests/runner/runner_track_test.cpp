// The shipped game's level 1 played headless from the runner stage: a
// bicycle lost there is retried directly, so the stored "SavedBicycleName"
// puts the thief on it at the runner start point with no thief stage first.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "game/game_root.h"
#include "game/shipped_game_fixture.h"
#include "hazards/police_follower.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "runner/run_state.h"
#include "runner/runner_root.h"

namespace
{

constexpr int LONGEST_RIDE_FRAMES = 60 * 60;

class RunnerTrackTest : public shell_test::ShippedGameFixture
{
protected:
    RunnerTrackTest()
    {
        store.WriteText(GameRoot::SAVED_BICYCLE_KEY, "Red Bicycle");
        ks::Screen::SetSize({540, 960});
        engine.Scenes().LoadSceneAsync("Loading");
    }

    static GameRoot::States GameState()
    {
        const GameRoot* root = ks::FindFirstOfType<GameRoot>();
        return root != nullptr ? root->CurrentState() : GameRoot::States::Default;
    }
    // Runs until the game root reaches state; false when the ride never gets
    // there.
    bool RunUntilGame(GameRoot::States state)
    {
        return runner.RunUntil([state] { return GameState() == state; }, LONGEST_RIDE_FRAMES);
    }
    // Runs until the ride machine reaches state.
    bool RunUntilRide(Runner::RunStates state)
    {
        return runner.RunUntil(
            [state]
            {
                const auto* ride = ks::FindFirstOfType<Runner::RunState>();
                return ride != nullptr && ride->CurrentState() == state;
            },
            LONGEST_RIDE_FRAMES);
    }
    static glm::vec3 BicyclePosition()
    {
        return Runner::RunnerRoot::Instance().Bicycle()->GetTransform().Position();
    }

    ks::InputSystem input;
    ks::ScriptedInput script{input};
    ks::InputFrameStep step{engine, input, &script};
};

TEST_F(RunnerTrackTest, RidingStraightOnWithNoInputReachesTheGetawayCarAndWins)
{
    ASSERT_TRUE(RunUntilGame(GameRoot::States::Runner));
    const float startZ = BicyclePosition().z;
    ASSERT_TRUE(RunUntilGame(GameRoot::States::Win));
    EXPECT_EQ(Runner::RunnerRoot::Instance().CurrentState(), Runner::States::Exit);
    EXPECT_GT(BicyclePosition().z, startZ + 200.0f);
    EXPECT_GT(ks::FindFirstOfType<GameRoot>()->CoinsCollected(), 0);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

TEST_F(RunnerTrackTest, ASecondHitWhileThePackChasesEndsInTheCaughtSequenceAndFail)
{
    // Everyone meets the spike strip across the road: the first hit, after
    // which the pack gives chase.
    ASSERT_TRUE(RunUntilRide(Runner::RunStates::Trapped));
    ASSERT_TRUE(RunUntilRide(Runner::RunStates::Accelerate));
    auto* pack = dynamic_cast<PoliceFollower*>(Runner::RunnerRoot::Instance().PoliceFollower());
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->IsFollowing());

    // Drag left, into the lane of the parked car, while the pack follows.
    const std::uint64_t now = ks::Time::FrameCount();
    script.Drag(now + 1, now + 20, {270, 300}, {100, 300});
    ASSERT_TRUE(RunUntilGame(GameRoot::States::Fail));
    EXPECT_EQ(Runner::RunnerRoot::Instance().CurrentState(), Runner::States::Exit);
    EXPECT_LT(BicyclePosition().x, -1.5f);
    EXPECT_EQ(store.ReadText(GameRoot::SAVED_BICYCLE_KEY, ""), "Red Bicycle");
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

}  // namespace
