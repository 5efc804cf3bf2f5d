// The autoplay bot on the shipped game, headless from "Loading" with a
// fresh progress store: it plays only through the pointer, so every outcome
// here is the game's own answer to its touches.
#include "app/game_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "actors/policeman.h"
#include "game/game_root.h"
#include "game/level_builder.h"
#include "game/player_data.h"
#include "platform/analytics.h"
#include "platform/engine/development_run.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/storage/preference_store.h"
#include "runner/run_state.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"
#include "thief/thief_game.h"
#include "thief/thief_stage_root.h"

namespace
{

using States = GameRoot::States;

// The bot steals in about 650 frames and wins level 1 in about 2200; the
// budgets leave room for a slower but still sound play without letting a
// stuck bot run on for long.
constexpr int LEVEL_BUDGET_FRAMES = 60 * 60;
constexpr int THEFT_BUDGET_FRAMES = 60 * 40;

class GameBotTest : public ks::testing::EngineFixture
{
protected:
    GameBotTest()
    {
        ks::PreferenceStore::SetCurrent(&store);
        ks::ReportAnalytics::SetDataDirectory(dataDir.Path());
        ks::ReportAnalytics::Initialize();
        ks::SetDevelopmentRun(false);
        LevelBuilder::ClearCurrentLevel();
        ks::Screen::SetSize({540, 960});
        ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
        ks::SceneFiles::Install(engine.Scenes());
    }
    ~GameBotTest() override
    {
        ks::Resources::SetRoot({});
        ks::ReportAnalytics::SetDataDirectory({});
        ks::EventAnalytics::Shutdown();
        LevelBuilder::ClearCurrentLevel();
        ks::PreferenceStore::SetCurrent(nullptr);
    }

    static States GameState()
    {
        const GameRoot* root = ks::FindFirstOfType<GameRoot>();
        return root != nullptr ? root->CurrentState() : States::Default;
    }

    // Runs until the game root is in state, noting every state on the way
    // and the angriest any policeman got; false when the budget runs out
    // first.
    bool PlayUntil(States state, int budget)
    {
        return runner.RunUntil(
            [&]
            {
                const States now = GameState();
                const auto* ride = ks::FindFirstOfType<Runner::RunState>();
                const bool trapped =
                    ride != nullptr && ride->CurrentState() == Runner::RunStates::Trapped;
                trapHits += trapped && !wasTrapped ? 1 : 0;
                wasTrapped = trapped;
                if (const auto* stage = ks::FindFirstOfType<Thief::ThiefStageRoot>();
                    stage != nullptr && stage->Police() != nullptr)
                {
                    for (const ks::Ref<Policeman>& cop : *stage->Police())
                    {
                        highestAnger = std::max(highestAnger, cop ? cop->Angry() : 0.0f);
                    }
                }
                if (visited.empty() || visited.back() != now)
                {
                    visited.push_back(now);
                }
                return now == state;
            },
            budget);
    }
    bool Visited(States state) const
    {
        return std::find(visited.begin(), visited.end(), state) != visited.end();
    }

    ks::testing::AssetFolder dataDir;
    ks::PreferenceStore store;
    ks::InputSystem input;
    ks::InputFrameStep step{engine, input};
    app::GameBot bot{engine, input};
    std::vector<States> visited;
    float highestAnger = 0.0f;
    int trapHits = 0;
    bool wasTrapped = false;
};

TEST_F(GameBotTest, StealsABicycleUnseenRidesToTheGetawayCarAndWinsLevelOne)
{
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    const glm::vec3 start = Thief::ThiefStageRoot::Instance().Player()->GetTransform().Position();

    ASSERT_TRUE(PlayUntil(States::Runner, THEFT_BUDGET_FRAMES))
        << "the bot never stole a bicycle; the thief is at x "
        << Thief::ThiefStageRoot::Instance().Player()->GetTransform().Position().x << ", z "
        << Thief::ThiefStageRoot::Instance().Player()->GetTransform().Position().z
        << " after walking from z " << start.z;
    EXPECT_EQ(GameRoot::Instance().ExpCollected(), 10) << "the level-1 bicycle";
    // A glance is forgiven by the game; the bot keeps clear of more.
    EXPECT_LT(highestAnger, 0.5f) << "a policeman watched the thief for a second or more";

    ASSERT_TRUE(PlayUntil(States::Win, LEVEL_BUDGET_FRAMES));
    EXPECT_FALSE(Visited(States::Fail));
    EXPECT_EQ(trapHits, 1) << "only the spike strip across the whole road";
    EXPECT_GT(GameRoot::Instance().CoinsCollected(), 0) << "a coin lane was clear";
    // The level advances when the result screen comes up, half a second
    // on; a tap on the in-game restart before then would lose the win.
    runner.RunUntil([&] { return store.ReadInt("Level", 1) == 2 || GameState() != States::Win; },
                    GameRoot::WIN_DELAY_MILLISECONDS * 60 / 1000 + 10);
    EXPECT_EQ(store.ReadInt("Level", 1), 2);
    EXPECT_EQ(GameState(), States::Win);
    EXPECT_EQ(bot.ButtonsPressed(), 0);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty()) << log.Texts(ks::LogChannel::Error)[0];
}

TEST_F(GameBotTest, PressesTheWinScreensButtonAndPlaysOnIntoLevelTwo)
{
    // A retry of level 1 from its runner stage: the shortest way to a win.
    store.WriteText(GameRoot::SAVED_BICYCLE_KEY, "Red Bicycle");
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Win, LEVEL_BUDGET_FRAMES));
    visited.clear();

    ASSERT_TRUE(PlayUntil(States::Restart, 60 * 4))
        << "the result screen's button was never tapped";
    EXPECT_EQ(bot.ButtonsPressed(), 1);
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 2);
    EXPECT_NE(ks::FindObject("Green Bicycle"), nullptr) << "level 2's street is loaded";

    // The bot takes on the new street as it did the first: a theft there.
    ASSERT_TRUE(PlayUntil(States::Runner, THEFT_BUDGET_FRAMES));
    EXPECT_FALSE(Visited(States::Fail)) << "the thief was arrested";
    EXPECT_LT(highestAnger, 0.5f) << "a policeman watched the thief for a second or more";
    EXPECT_EQ(bot.ButtonsPressed(), 1);
}

TEST_F(GameBotTest, TapsRetryOnTheFailScreenAndTheSameLevelStartsAgain)
{
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    // The level lost by the game's own road, as an arrest ends it.
    GameRoot::Instance().Fire(GameRoot::Triggers::Fail);
    ASSERT_EQ(GameState(), States::Fail);

    ASSERT_TRUE(PlayUntil(States::Restart, 60 * 4)) << "the fail screen's button was never tapped";
    EXPECT_EQ(bot.ButtonsPressed(), 1);
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 1);
    EXPECT_EQ(store.ReadInt("Level", 1), 1);
}

}  // namespace
