#include "ui/win_screen.h"

#include <gtest/gtest.h>

#include "game/shipped_game_fixture.h"
#include "platform/engine/engine.h"
#include "platform/interface/text.h"
#include "rewards/exp_reward_collector.h"
#include "support/engine_fixture.h"

namespace
{

using ks::SceneObject;

class WinScreenTest : public ks::testing::EngineFixture
{
};

TEST_F(WinScreenTest, ShowFillsBothCountsAndActivatesTheScreen)
{
    SceneObject& screen = SceneObject::Create({.name = "Win Screen", .active = false});
    SceneObject& xp = SceneObject::Create({.name = "Xp", .parent = &screen.GetTransform()});
    SceneObject& gold = SceneObject::Create({.name = "Gold", .parent = &screen.GetTransform()});
    auto& win = screen.AddComponent<UI::WinScreen>();
    win.xpCount = &xp.AddComponent<ks::Text>();
    win.goldCount = &gold.AddComponent<ks::Text>();
    // The old text makes the zero case visible: if a count of 0 were skipped, "999" would remain
    // instead of "0".
    win.goldCount->text = "999";

    win.Show({.Coins = 0, .Exp = 12});
    EXPECT_EQ(win.goldCount->text, "0");
    EXPECT_EQ(win.xpCount->text, "12");
    EXPECT_TRUE(screen.ActiveSelf());
}

}  // namespace

namespace
{

class WinScreenReplayTest : public shell_test::ShippedGameFixture
{
};

// Level 1's bicycle took a new thief from level 1 to level 2 with nothing
// over: the bar the result screen shows starts again from level 1's start
// and fills by the 10 earned, levelling up, instead of showing an empty
// level 2 from the first frame.
TEST_F(WinScreenReplayTest, TheExperienceBarReplaysWhatTheLevelEarned)
{
    store.WriteInt("CharacterLevel", 2);
    store.WriteInt("Exp", 0);
    engine.Scenes().LoadSceneAsync("Loading");
    Frames(4);
    auto* win = ks::FindFirstOfType<UI::WinScreen>(true);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->expBar);
    RewardSystem::ExpRewardCollector& bar = *win->expBar;
    ASSERT_EQ(bar.CurrentLevel(), 2);

    win->Show({.Coins = 3, .Exp = 10});
    EXPECT_EQ(bar.CurrentLevel(), 1) << "back to where the level began";
    Frames(60 * 4);
    EXPECT_EQ(bar.CurrentLevel(), 2) << "and up by what was earned";
    EXPECT_EQ(bar.CurrentExp(), 0);
    EXPECT_EQ(store.ReadInt("CharacterLevel", 0), 2) << "the progress itself is untouched";
    EXPECT_EQ(store.ReadInt("Exp", -1), 0);
}

}  // namespace
