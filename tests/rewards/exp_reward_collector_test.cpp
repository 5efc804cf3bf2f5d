/*
 * Follows experience from a landing icon into a level bar. Set puts the bar into a known state,
 * Earn flies a reward and stops just after it lands, and Settle waits for the fill to come to
 * rest. The target line jumps on arrival, while the fill waits for fillGap and then moves at
 * fillSpeed; the level changes only when the fill gets to the end. The frame counts in the tests
 * therefore depend on the two values set in the fixture.
 */
#include "rewards/exp_reward_collector.h"

#include <gtest/gtest.h>

#include "rewards/reward_test_scene.h"
#include "support/engine_fixture.h"

namespace
{

using RewardSystem::ExpReward;
using RewardSystem::ExpRewardCollector;

class ExpRewardCollectorTest : public ks::testing::EngineFixture
{
protected:
    ExpRewardCollectorTest() : bar(scene.AddCollector<ExpRewardCollector>("Exp Bar"))
    {
        ks::Transform& at = bar.GetTransform();
        bar.tempLine =
            &ks::SceneObject::Create({.name = "Temp", .parent = &at}).AddComponent<ks::Image>();
        bar.fillLine =
            &ks::SceneObject::Create({.name = "Fill", .parent = &at}).AddComponent<ks::Image>();
        bar.levelLabel =
            &ks::SceneObject::Create({.name = "Level", .parent = &at}).AddComponent<ks::Text>();
        // Starts inactive so that a test can see the level switch activate it.
        levelUp = &ks::SceneObject::Create({.name = "Level Up", .parent = &at, .active = false})
                       .AddComponent<UI::UIActivator>();
        bar.temp = levelUp;
        bar.fillGap = 0.1f;
        bar.fillSpeed = 2.0f;  // a whole bar in half a second
    }

    // Flies experience from one point and lets it arrive (0.7 s).
    void Earn(int exp)
    {
        bar.GetRewardFrom(std::make_shared<ExpReward>(exp), {0, 0, 4});
        // 43 frames are about 0.717 s, just past the 0.7 s flight and still early in the 0.1 s gap
        // that follows.
        Frames(43);
    }
    // Steps until the bar has settled: nothing queued, nothing moving.
    void Settle() { Frames(150); }

    float Fill() const { return bar.fillLine->FillAmount(); }
    float Target() const { return bar.tempLine->FillAmount(); }

    rewards_test::RewardScene scene;
    ExpRewardCollector& bar;
    UI::UIActivator* levelUp = nullptr;
};

TEST_F(ExpRewardCollectorTest, SetShowsTheLevelAndTheFill)
{
    bar.Set(3, 0, 30);
    EXPECT_EQ(bar.levelLabel->text, "LEVEL 3");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FLOAT_EQ(Target(), 0.0f);
    // 12 of 30 gives 0.4. Set moves both lines at once, without gap or travel.
    bar.Set(3, 12, 30);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_FLOAT_EQ(Target(), 0.4f);
}

TEST_F(ExpRewardCollectorTest, TheTargetJumpsAndTheFillFollowsAfterTheGap)
{
    bar.Set(1, 2, 10);
    Earn(5);
    EXPECT_FLOAT_EQ(Target(), 0.7f) << "jumps on arrival";
    EXPECT_NEAR(Fill(), 0.2f, 1e-6f) << "waits for the gap";
    Frames(9);  // 0.15 s after arrival: moving at 2 per second
    // The fill has moved for roughly 0.05 s at 2 per second, so it stands near 0.3; getting to 0.7
    // takes 0.25 s.
    EXPECT_GT(Fill(), 0.2f);
    EXPECT_LT(Fill(), 0.7f);
    Settle();
    EXPECT_FLOAT_EQ(Fill(), 0.7f);
    EXPECT_EQ(bar.CurrentExp(), 7);
    EXPECT_EQ(bar.CurrentLevel(), 1);
}

TEST_F(ExpRewardCollectorTest, ALevelSwitchWaitsForTheDisplayedFillToReachTheEnd)
{
    bar.Set(1, 0, 10);
    Earn(10);
    EXPECT_FLOAT_EQ(Target(), 1.0f);
    EXPECT_EQ(bar.CurrentLevel(), 1) << "the fill has not moved yet";
    EXPECT_EQ(bar.levelLabel->text, "LEVEL 1");

    // Covers the 0.1 s gap and about 0.23 s of travel, which leaves the fill near the middle.
    Frames(20);
    EXPECT_GT(Fill(), 0.0f);
    EXPECT_LT(Fill(), 1.0f);
    EXPECT_EQ(bar.CurrentLevel(), 1) << "still filling";
    Frames(20);  // 0.1 s gap + 0.5 s to the end, and a frame for the wait
    EXPECT_EQ(bar.CurrentLevel(), 2);
    EXPECT_EQ(bar.levelLabel->text, "LEVEL 2");
    // In these tests level 1 holds 10, level 2 holds 20 and level 3 holds 30; the overflow cases
    // rely on these sizes.
    EXPECT_EQ(bar.MaxExp(), 20);
    EXPECT_EQ(bar.CurrentExp(), 0) << "exactly full: no overflow";
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FLOAT_EQ(Target(), 0.0f);
    EXPECT_TRUE(levelUp->GetObject().ActiveSelf()) << "the level-up element shows";

    Frames(37);  // 600 ms later it goes
    EXPECT_FALSE(levelUp->GetObject().ActiveSelf());
    Settle();
    EXPECT_EQ(bar.CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(ExpRewardCollectorTest, OverflowCarriesThroughAsManyLevelsAsItFills)
{
    const struct
    {
        int exp;
        int level;
        int current;
        int max;
    } cases[] = {
        {25, 2, 15, 20},  // 10 fills level 1, 15 of 20 into level 2
        {35, 3, 5, 30},   // 10 + 20 fill levels 1 and 2
        {9, 1, 9, 10},
    };
    for (const auto& c : cases)
    {
        // Puts level and fill back to the start, since the cases share one bar.
        bar.Set(1, 0, 10);
        Earn(c.exp);
        Settle();
        EXPECT_EQ(bar.CurrentLevel(), c.level) << c.exp << " experience";
        EXPECT_EQ(bar.CurrentExp(), c.current) << c.exp << " experience";
        EXPECT_EQ(bar.MaxExp(), c.max) << c.exp << " experience";
        EXPECT_FLOAT_EQ(Fill(), static_cast<float>(c.current) / static_cast<float>(c.max));
        EXPECT_EQ(bar.levelLabel->text, "LEVEL " + std::to_string(c.level));
    }
}

TEST_F(ExpRewardCollectorTest, ARewardArrivingDuringTheLevelUpIsScoredAfterTheSwitch)
{
    bar.Set(1, 6, 10);
    Earn(4);                                                       // fills level 1
    bar.GetRewardFrom(std::make_shared<ExpReward>(3), {0, 0, 4});  // arrives before the switch
    // 0.05 s is inside the 0.1 s gap, so the fill has not started and the level cannot have
    // changed.
    Frames(3);
    EXPECT_EQ(bar.CurrentLevel(), 1);
    Settle();
    EXPECT_EQ(bar.CurrentLevel(), 2);
    EXPECT_EQ(bar.CurrentExp(), 3) << "scored into the new level, not the full one";
    // 3 of the 20 that level 2 holds.
    EXPECT_FLOAT_EQ(Fill(), 0.15f);
}

TEST_F(ExpRewardCollectorTest, EntriesThatAreNotExperienceAreSkipped)
{
    bar.Set(1, 0, 10);
    // Counted as experience, 50 would fill levels 1 and 2 (10 + 20) and leave 20 in level 3.
    bar.GetRewardFrom(std::make_shared<RewardSystem::CoinsReward>(50), {0, 0, 4});
    Earn(2);
    Settle();
    EXPECT_EQ(bar.CurrentExp(), 2);
    EXPECT_EQ(bar.CurrentLevel(), 1);
}

}  // namespace
