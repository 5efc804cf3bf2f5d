#include "app/demos/rewards_demo.h"

#include <gtest/gtest.h>

#include "demo_fixture.h"
#include "rewards/coins_reward_collector.h"
#include "rewards/exp_reward_collector.h"

namespace
{

// The shipped demo scene and icon templates, played headless: two presses
// of Space fly coins and experience to their counters, and the second level
// is reached.
class RewardsDemoTest : public app_test::DemoFixture
{
};

TEST_F(RewardsDemoTest, EachPressFliesTheLootToItsCounters)
{
    app::LoadRewardsDemo(engine);
    script.HoldKey(ks::Key::Space, 10, 10).HoldKey(ks::Key::Space, 200, 200);
    Frames(3);
    auto* coins = ks::FindFirstOfType<RewardSystem::CoinsRewardCollector>();
    auto* experience = ks::FindFirstOfType<RewardSystem::ExpRewardCollector>();
    ASSERT_TRUE(coins != nullptr && experience != nullptr) << "the scene loaded";

    Frames(40);  // icons in the air
    EXPECT_EQ(coins->CurrentCoins(), 0);
    Frames(100);
    EXPECT_EQ(coins->CurrentCoins(), 5);
    EXPECT_EQ(experience->CurrentLevel(), 2) << "14 experience fills level 1";
    EXPECT_EQ(experience->CurrentExp(), 4);

    Frames(200);
    EXPECT_EQ(coins->CurrentCoins(), 10);
    EXPECT_EQ(experience->CurrentExp(), 18);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty())
        << ::testing::PrintToString(log.Texts(ks::LogChannel::Error));
}

}  // namespace
