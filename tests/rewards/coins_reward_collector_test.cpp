#include "rewards/coins_reward_collector.h"

#include <gtest/gtest.h>

#include <string>

#include "rewards/reward_test_scene.h"
#include "support/engine_fixture.h"

namespace
{

using RewardSystem::CoinsReward;
using RewardSystem::CoinsRewardCollector;

class CoinsRewardCollectorTest : public ks::testing::EngineFixture
{
protected:
    // scene is declared before coins because coins is bound to a component that scene creates.
    CoinsRewardCollectorTest() : coins(scene.AddCollector<CoinsRewardCollector>("Coins"))
    {
        coins.label = &coins.GetObject().AddComponent<ks::Text>();
    }

    rewards_test::RewardScene scene;
    CoinsRewardCollector& coins;
};

TEST_F(CoinsRewardCollectorTest, TheCounterRisesOnlyWhenEachIconArrives)
{
    coins.Set(120);
    EXPECT_EQ(coins.label->text, "120");
    coins.GetRewardFrom(std::make_shared<CoinsReward>(1), {0, 0, 4});
    coins.GetRewardFrom(std::make_shared<CoinsReward>(5), {2, 0, 4});

    Frames(36);  // 0.6 s: both still in the air
    EXPECT_EQ(coins.CurrentCoins(), 120);
    EXPECT_EQ(coins.label->text, "120");

    Frames(9);  // 0.75 s: both arrived in the same frame
    EXPECT_EQ(coins.CurrentCoins(), 126);
    EXPECT_EQ(coins.label->text, "126");
}

// The counter's own rewards are used again only once scored: pickups in
// waves that overlap, more of them at once than it made at the start, each
// count as they were handed in.
TEST_F(CoinsRewardCollectorTest, PickupsFromKeptRewardsCountAsHandedIn)
{
    coins.preparedIcons = 1;
    Frames(1);
    coins.Set(0);
    int handed = 0;
    int count = 1;
    for (int wave = 0; wave < 6; ++wave)
    {
        for (int i = 0; i <= wave % 3; ++i)
        {
            coins.GetCoinsFrom(count, {static_cast<float>(i), 0, 4});
            handed += count;
            count *= 2;
        }
        Frames(20);  // a third of a flight: the waves overlap
    }
    Frames(60);
    EXPECT_EQ(coins.CurrentCoins(), handed);
    EXPECT_EQ(coins.label->text, std::to_string(handed));
}

TEST_F(CoinsRewardCollectorTest, SkipsWhatIsNotCoinsWithAnError)
{
    coins.Set(0);
    coins.GetRewardFrom(std::make_shared<RewardSystem::ExpReward>(7), {0, 0, 4});
    // Launched after the wrong kind, so it also shows that the error does not stop the counting.
    coins.GetRewardFrom(std::make_shared<CoinsReward>(2), {0, 0, 4});
    Frames(45);
    EXPECT_EQ(coins.CurrentCoins(), 2);
    EXPECT_EQ(
        log.Texts(ks::LogChannel::Error),
        std::vector<std::string>{"Coin counter \"Coins\" was handed a reward that is not coins"});
}

}  // namespace
