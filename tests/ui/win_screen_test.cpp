/*
 * Checks that showing the win screen writes both reward counts as text and turns on a screen that
 * started inactive.
 */
#include "ui/win_screen.h"

#include <gtest/gtest.h>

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
