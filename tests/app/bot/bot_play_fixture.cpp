/*
 * Sizes the screen for the bot's game and runs frames until the game root reports a wanted state.
 */
#include "app/bot/bot_play_fixture.h"

#include "platform/rendering/screen.h"

namespace shell_test
{

BotPlayFixture::BotPlayFixture()
{
    ks::Screen::SetSize({540, 960});
}

GameRoot::States BotPlayFixture::GameState()
{
    const GameRoot* root = ks::FindFirstOfType<GameRoot>();
    // Without a root, waiting for Default therefore succeeds on the first frame.
    return root != nullptr ? root->CurrentState() : GameRoot::States::Default;
}

bool BotPlayFixture::PlayUntil(GameRoot::States state, int budget,
                               const std::function<void()>& watch)
{
    return runner.RunUntil(
        [&]
        {
            if (watch)
            {
                watch();
            }
            return GameState() == state;
        },
        budget);
}

}  // namespace shell_test
