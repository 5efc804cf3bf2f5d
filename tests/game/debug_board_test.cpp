/*
 * Steps a one-level game through its stages by firing triggers and compares the debug board's
 * label text after counted frames. With the development run switched on before the start, the
 * label carries times; without it, the board is inactive and keeps its authored text.
 */
#include "game/debug_board.h"

#include <gtest/gtest.h>

#include "game/game_root.h"
#include "shell_fixture.h"

namespace
{

using Triggers = GameRoot::Triggers;

constexpr const char* MAIN_SCENE = R"({"objects": [
  {"name": "Game", "components": [{"type": "GameRoot"}]},
  {"name": "Board", "components": [{"type": "Text", "fields": {"text": "T {0} R {1} S {2}"}},
                                   {"type": "DebugBoard", "fields": {"label": "Board"}}]}
]})";

class DebugBoardTest : public shell_test::ShellFixture
{
protected:
    DebugBoardTest()
    {
        assets.Write("scenes/Main.scene", MAIN_SCENE);
        WriteLevels(1);
    }
    // The true argument lets the lookup find the board while it is inactive, which the hidden case
    // needs.
    std::string Label() { return ks::FindObject("Board", true)->GetComponent<ks::Text>()->text; }
};

// Time counts in Thief and Runner only; in Fail the figures hold while the
// label is still written from the authored format.
TEST_F(DebugBoardTest, TimesEachStageAndHoldsOutsideThem)
{
    ks::SetDevelopmentRun(true);
    StartGame();
    Frames(90);
    EXPECT_EQ(Label(), "T 1.5 R 0.0 S 1.5");
    GameRoot::Instance().Fire(Triggers::BikeStolen);
    Frames(30);
    // At 60 frames a second, 30 more frames add 0.5 to R, and S is the sum 1.5 + 0.5.
    EXPECT_EQ(Label(), "T 1.5 R 0.5 S 2.0");
    GameRoot::Instance().Fire(Triggers::Fail);
    const std::string held = Label();
    Frames(60);
    EXPECT_EQ(Label(), held);
    EXPECT_EQ(Label(), "T 1.5 R 0.5 S 2.0");
}

TEST_F(DebugBoardTest, HiddenOutsideDevelopmentRuns)
{
    StartGame();
    EXPECT_FALSE(ks::FindObject("Board", true)->ActiveSelf());
    EXPECT_EQ(Label(), "T {0} R {1} S {2}");
}

}  // namespace
