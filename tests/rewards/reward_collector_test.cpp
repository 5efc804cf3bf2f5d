/*
 * Runs reward collectors in a test scene and checks the path of a reward: an icon flies from a
 * pool to the counter, the reward joins a queue on arrival, and scoring passes empty that queue
 * one at a time. Two small collectors stand at either end of the scoring step, one slow enough to
 * reveal overlapping passes and one that takes nothing. The tests advance time by whole frames,
 * sixty to a second, and then read the trace, the icons' container or the error log.
 */
#include "rewards/reward_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/waits.h"
#include "rewards/reward_test_scene.h"
#include "support/engine_fixture.h"

namespace
{

using RewardSystem::CoinsReward;

// Scores one reward per pass and takes 100 ms over it, writing when each
// pass starts and ends, so that overlapping runs would show.
class SlowCounter : public RewardSystem::RewardCollector
{
public:
    std::vector<std::string> trace;

    // The reward leaves the queue before the wait, so rewards that arrive meanwhile queue behind
    // it and each pass shortens the queue by one. The cast result is used unchecked, so this
    // counter must be handed only CoinsReward.
    ks::Task<> UpdateScore() override
    {
        const auto reward = std::dynamic_pointer_cast<CoinsReward>(receivedQueue.front());
        receivedQueue.pop_front();
        const std::string count = std::to_string(reward->Count);
        trace.push_back("start " + count);
        co_await ks::Delay(100);
        trace.push_back("end " + count);
    }
};

// Takes nothing off the queue, as the base collector does.
class IdleCounter : public RewardSystem::RewardCollector
{
};

class RewardCollectorTest : public ks::testing::EngineFixture
{
protected:
    // Built after the engine fixture's base part and destroyed before it, so the engine exists for
    // the scene's whole life.
    rewards_test::RewardScene scene;
};

TEST_F(RewardCollectorTest, RewardsArrivingTogetherAreScoredOneRunAtATimeInArrivalOrder)
{
    auto& counter = scene.AddCollector<SlowCounter>("Counter");
    counter.GetRewardFrom(std::make_shared<CoinsReward>(1), {0, 0, 5});
    counter.GetRewardFrom(std::make_shared<CoinsReward>(2), {1, 0, 5});
    EXPECT_EQ(scene.container->GetTransform().ChildCount(), 2u)
        << "two icons fly: the pool grew by one";

    // One second covers the flight and both 0.1 s passes, which end at about 0.9 s. The third
    // reward is therefore sent when both icons are back and the queue is empty, so it has to start
    // a new scoring run.
    Frames(60);  // both arrive at 0.7 s
    counter.GetRewardFrom(std::make_shared<CoinsReward>(3), {0, 0, 5});
    Frames(60);
    EXPECT_EQ(counter.trace, (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2",
                                                       "start 3", "end 3"}));
    EXPECT_EQ(scene.container->GetTransform().ChildCount(), 2u) << "a returned icon is reused";
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(scene.container->GetTransform().GetChild(i).GetObject().ActiveSelf())
            << "icons come back deactivated";
    }
}

TEST_F(RewardCollectorTest, PreparedIconsAreBuiltAtTheStartAndFlownBeforeAnyIsBuilt)
{
    auto& counter = scene.AddCollector<SlowCounter>("Counter");
    // Set before the first frame, because the collector reads it when it starts.
    counter.preparedIcons = 2;
    Frames(1);
    ks::Transform& container = scene.container->GetTransform();
    ASSERT_EQ(container.ChildCount(), 2u) << "built when the collector starts";
    ks::SceneObject& first = container.GetChild(0).GetObject();
    ks::SceneObject& second = container.GetChild(1).GetObject();
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());

    counter.GetRewardFrom(std::make_shared<CoinsReward>(1), {0, 0, 5});
    counter.GetRewardFrom(std::make_shared<CoinsReward>(2), {1, 0, 5});
    EXPECT_TRUE(first.ActiveSelf()) << "the first flight takes the first icon";
    EXPECT_TRUE(second.ActiveSelf());
    EXPECT_EQ(container.ChildCount(), 2u) << "none built for two flights";
    counter.GetRewardFrom(std::make_shared<CoinsReward>(3), {2, 0, 5});
    EXPECT_EQ(container.ChildCount(), 3u) << "a third at once is built";
    // Four seconds, ample for three flights in parallel and three passes in a row.
    Frames(240);
    EXPECT_EQ(counter.trace, (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2",
                                                       "start 3", "end 3"}));
}

// A run that repeated passes until the queue was empty would never end here, since no pass takes
// anything. Fifty frames, about 0.83 s, go past the arrival at 0.7 s, and exactly one message is
// expected.
TEST_F(RewardCollectorTest, ACounterThatScoresNothingStopsItsRunWithAnError)
{
    auto& counter = scene.AddCollector<IdleCounter>("Idle");
    counter.GetRewardFrom(std::make_shared<CoinsReward>(1), {0, 0, 5});
    Frames(50);
    EXPECT_EQ(
        log.Texts(ks::LogChannel::Error),
        std::vector<std::string>{"Reward collector \"Idle\" scored none of its 1 queued rewards"});
}

TEST_F(RewardCollectorTest, ACollectorWithoutADestinationIsNamedAndShowsNothing)
{
    auto& counter = scene.AddCollector<RewardSystem::RewardCollector>("Counter");
    counter.destination = nullptr;
    counter.GetRewardFrom(std::make_shared<CoinsReward>(1), {0, 0, 5});
    // Runs past the usual flight time, to show that the missing destination is reported once and
    // nothing more is logged later.
    Frames(50);
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{"object \"Counter\": component RewardCollector: field "
                                       "\"destination\" is not set; the reward is not shown"});
}

}  // namespace
