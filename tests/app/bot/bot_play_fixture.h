// The shipped game (shipped_game_fixture.h) played by the autoplay bot on a
// 540 x 960 screen. The bot plays only through the pointer, so what happens
// is the game's own answer to its touches.
//
//     class LevelOneTest : public shell_test::BotPlayFixture {};
//     TEST_F(LevelOneTest, IsWon)
//     {
//         engine.Scenes().LoadSceneAsync("Loading");
//         EXPECT_TRUE(PlayUntil(GameRoot::States::Win, 60 * 60));
//     }
#pragma once

#include <functional>

#include "app/bot/game_bot.h"
#include "game/game_root.h"
#include "game/shipped_game_fixture.h"
#include "platform/input.h"

namespace shell_test
{

class BotPlayFixture : public ShippedGameFixture
{
protected:
    BotPlayFixture();

    // Default while there is no game root.
    static GameRoot::States GameState();
    // Runs until the game root is in state, calling watch after each frame
    // (the first included) before testing the state; false when the budget
    // of frames runs out first.
    bool PlayUntil(GameRoot::States state, int budget, const std::function<void()>& watch = {});

    ks::InputSystem input;
    ks::InputFrameStep step{engine, input};
    app::GameBot bot{engine, input};
};

}  // namespace shell_test
