// The autoplay bot on the shipped game, headless from "Loading" with a
// fresh progress store: it plays only through the pointer, so every outcome
// here is the game's own answer to its touches.
#include "app/bot/game_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <glm/geometric.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "actors/policeman.h"
#include "app/bot/bot_play_fixture.h"
#include "app/bot/game_state_hash.h"
#include "actors/thief_player.h"
#include "game/game_root.h"
#include "game/level_builder.h"
#include "game/player_data.h"
#include "game/shipped_game_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_file.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/storage/preference_store.h"
#include "runner/run_state.h"
#include "runner/runner_root.h"
#include "support/engine_fixture.h"
#include "thief/bicycle.h"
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
// What the bot writes when the thief gets nowhere while it pushes.
constexpr std::string_view STUCK_LINE_START = "GameBot: the thief got nowhere";

int StuckLines(const ks::LogCapture& log)
{
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [](const ks::LogLine& line)
                                          { return line.text.starts_with(STUCK_LINE_START); }));
}

class GameBotTest : public shell_test::BotPlayFixture
{
protected:
    // Runs until the game root is in state, noting every state on the way
    // and the angriest any policeman got; false when the budget runs out
    // first.
    bool PlayUntil(States state, int budget)
    {
        return BotPlayFixture::PlayUntil(
            state, budget,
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
            });
    }
    bool Visited(States state) const
    {
        return std::find(visited.begin(), visited.end(), state) != visited.end();
    }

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
    EXPECT_EQ(StuckLines(log), 0) << "the street grid showed all the cover there is";
}

TEST_F(GameBotTest, PressesTheWinScreensButtonAndPlaysOnIntoLevelTwo)
{
    // A retry of level 1 from its runner stage: the shortest way to a win.
    // The theft of the first attempt has already levelled the thief up, as
    // level 2's bicycle asks.
    store.WriteText(GameRoot::SAVED_BICYCLE_KEY, "Red Bicycle");
    store.WriteInt("CharacterLevel", 2);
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
    EXPECT_EQ(StuckLines(log), 0) << "the street grid showed all the cover there is";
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

// The window lets go of every finger when it loses focus: the bot sees its
// finger is up, puts it down again and plays on.
TEST_F(GameBotTest, PutsItsFingerDownAgainWhenTheWindowLetsGo)
{
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    ASSERT_TRUE(runner.RunUntil([&] { return input.PointerHeld(); }, 120));
    input.ReleaseAll();
    Frames(1);
    EXPECT_FALSE(bot.LastDecision().fingerDown);
    EXPECT_TRUE(runner.RunUntil([&] { return input.PointerHeld(); }, 10))
        << "the finger never went down again";
    ASSERT_TRUE(PlayUntil(States::Runner, THEFT_BUDGET_FRAMES));
    ASSERT_TRUE(runner.RunUntil([&] { return input.PointerHeld(); }, 120));
    input.ReleaseAll();
    Frames(1);
    EXPECT_FALSE(bot.LastDecision().fingerDown);
    EXPECT_TRUE(runner.RunUntil([&] { return input.PointerHeld(); }, 10))
        << "the steering finger never went down again";
}

// Paused, as when the window loses focus: the bot looks at the pause screen
// for a moment, taps its resume button and plays on to the theft.
TEST_F(GameBotTest, ResumesFromThePauseScreenAndPlaysOn)
{
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    Frames(60);
    input.ReleaseAll();
    ks::Application::Pause();
    const double frozen = ks::Time::GameTime();
    ASSERT_TRUE(runner.RunUntil([] { return !ks::Application::Paused(); }, 200))
        << "the bot never resumed";
    EXPECT_EQ(ks::Time::GameTime(), frozen);
    EXPECT_EQ(bot.ButtonsPressed(), 0) << "the resume button is not a result screen's";
    ASSERT_TRUE(PlayUntil(States::Runner, THEFT_BUDGET_FRAMES));
}

// A way blocked by something the bot's street grid does not show.
struct BlockCase
{
    const char* name;
    const char* layer;  // the blocker's physics layer
    float width;        // across the thief's way
    // Whether the ground probe sees the blocker (solid layers) or only the
    // thief's own body stopping at it does.
    bool probeSeesIt;
};

void PrintTo(const BlockCase& block, std::ostream* out)
{
    *out << block.name;
}

class GameBotBlockedTest : public GameBotTest, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(GameBotBlockedTest, GoesRoundWhatStopsTheThiefAndStillSteals)
{
    const BlockCase& block = GetParam();
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    const int layer = ks::Physics::NameToLayer(block.layer);
    ASSERT_GE(layer, 0) << block.layer;
    ThiefPlayer* thief = Thief::ThiefStageRoot::Instance().Player();
    const glm::vec3 start = thief->GetTransform().Position();
    // Once he is on his way (the grid is built on the stage's first frame),
    // the blocker goes up across the straight line to the level-1 bicycle.
    ASSERT_TRUE(runner.RunUntil(
        [&] { return glm::distance(thief->GetTransform().Position(), start) > 0.5f; }, 60));
    const glm::vec3 at = thief->GetTransform().Position();
    const ks::SceneObject* bicycle = ks::FindObject("Red Bicycle");
    ASSERT_NE(bicycle, nullptr);
    glm::vec3 way = bicycle->GetTransform().Position() - at;
    way.y = 0.0f;
    way = glm::normalize(way);
    ks::SceneObject& wall =
        ks::SceneObject::Create({.name = "Wall",
                                 .layer = layer,
                                 .localPosition = at + way * 1.5f + glm::vec3(0.0f, 1.0f, 0.0f),
                                 .localRotation = ks::LookRotation(way)});
    auto& box = wall.AddComponent<ks::BoxCollider>();
    box.SetSize({block.width, 2.0f, 0.4f});
    box.SetStatic(true);

    ASSERT_TRUE(PlayUntil(States::Runner, THEFT_BUDGET_FRAMES))
        << "the thief never got round; he is at x " << thief->GetTransform().Position().x << ", z "
        << thief->GetTransform().Position().z;
    EXPECT_EQ(GameRoot::Instance().ExpCollected(), 10) << "the level-1 bicycle";
    EXPECT_LT(highestAnger, 0.5f) << "a policeman watched the thief for a second or more";
    const std::vector<std::string> lines = log.Texts(ks::LogChannel::Log);
    const auto stuck =
        std::find_if(lines.begin(), lines.end(),
                     [](const std::string& line) { return line.starts_with(STUCK_LINE_START); });
    ASSERT_NE(stuck, lines.end()) << "the detour came without a word";
    // One stop, and the next plan goes round.
    EXPECT_EQ(StuckLines(log), 1) << *stuck;
    if (block.probeSeesIt)
    {
        // The probe around him finds the whole wall at once.
        const std::size_t closed = stuck->find("; ");
        ASSERT_NE(closed, std::string::npos) << *stuck;
        EXPECT_GE(std::stoi(stuck->substr(closed + 2)), static_cast<int>(block.width / 0.5f))
            << "the probe missed part of the wall: " << *stuck;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, GameBotBlockedTest,
    ::testing::Values(BlockCase{"WallPutUpAfterTheStreetWasMapped", "Default", 3.5f, true},
                      BlockCase{"PostOnALayerTheProbeTakesForPassable", "Police", 0.6f, false}),
    [](const ::testing::TestParamInfo<BlockCase>& param) { return std::string(param.param.name); });

// Determinism: the whole game, bot and all, run twice from the same fresh
// start, each time on an engine, input system and progress store of its own.

// What matters about one frame, and a hash of every frame up to it.
struct Checkpoint
{
    int frame = 0;
    app::GameSnapshot game;
    app::GameBot::Decision decision;
    std::uint64_t hash = 0;

    bool operator==(const Checkpoint&) const = default;
};

std::ostream& operator<<(std::ostream& out, glm::vec3 v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

std::ostream& operator<<(std::ostream& out, const Checkpoint& c)
{
    const app::GameSnapshot& g = c.game;
    return out << "frame " << c.frame << " state " << static_cast<int>(g.state) << " thief "
               << g.thief << " bicycle " << g.bicycle << " level " << g.level << " coins "
               << g.coins << " exp " << g.exp << " character level " << g.characterLevel
               << " finger " << (c.decision.fingerDown ? "down at " : "up at ")
               << c.decision.finger.x << ", " << c.decision.finger.y << " path "
               << c.decision.pathCells << " lane " << c.decision.lane << " hash " << std::hex
               << c.hash << std::dec;
}

struct Trace
{
    std::vector<Checkpoint> checkpoints;
    std::vector<ks::LogLine> log;
    std::vector<States> visited;
};

Checkpoint Observe(int frame, const app::GameBot& bot, const ks::PreferenceStore& store,
                   app::GameStateHash& hash)
{
    Checkpoint c;
    c.frame = frame;
    c.game = app::SnapshotGame(store);
    c.decision = bot.LastDecision();

    hash.AddFrame(frame, c.game);
    hash.Add(c.decision.fingerDown ? 1 : 0);
    hash.Add(c.decision.finger.x);
    hash.Add(c.decision.finger.y);
    hash.Add(static_cast<int>(c.decision.pathCells));
    hash.Add(c.decision.lane);
    c.hash = hash.Value();
    return c;
}

// The bot plays frames frames from "Loading" with an empty progress store;
// every frame goes into the hash, every checkpointEvery-th is kept whole.
Trace PlayTraced(int frames, int checkpointEvery)
{
    Trace trace;
    ks::LogCapture log;
    shell_test::ShippedGameEnvironment environment;
    const ks::PreferenceStore& store = environment.store;
    ks::Screen::SetSize({540, 960});
    ks::InputSystem input;
    {
        ks::Engine engine;
        ks::SceneFiles::Install(engine.Scenes());
        ks::InputFrameStep step(engine, input);
        app::GameBot bot(engine, input);
        engine.Scenes().LoadSceneAsync("Loading");
        app::GameStateHash hash;
        for (int frame = 1; frame <= frames; ++frame)
        {
            engine.Step();
            Checkpoint c = Observe(frame, bot, store, hash);
            if (trace.visited.empty() || trace.visited.back() != c.game.state)
            {
                trace.visited.push_back(c.game.state);
            }
            if (frame % checkpointEvery == 0 || frame == frames)
            {
                trace.checkpoints.push_back(c);
            }
        }
    }
    trace.log = log.Lines();
    return trace;
}

TEST(GameBotDeterminismTest, TwoRunsFromTheSameStartPlayTheSameGameFrameByFrame)
{
    // Past the win at about frame 2200 and the level's advance half a
    // second on, into the result screen.
    constexpr int FRAMES = 2400;
    const Trace first = PlayTraced(FRAMES, 60);
    const Trace second = PlayTraced(FRAMES, 60);

    // The stretch covers the whole level: the theft, the ride and the win.
    auto state = first.visited.begin();
    for (const States wanted : {States::Thief, States::Runner, States::Win})
    {
        state = std::find(state, first.visited.end(), wanted);
        ASSERT_NE(state, first.visited.end())
            << "the first run never reached state " << static_cast<int>(wanted);
    }
    ASSERT_EQ(first.checkpoints.back().game.level, 2) << "the win never advanced the stored level";
    EXPECT_EQ(first.visited, second.visited);

    ASSERT_EQ(first.checkpoints.size(), second.checkpoints.size());
    const auto [a, b] = std::mismatch(first.checkpoints.begin(), first.checkpoints.end(),
                                      second.checkpoints.begin());
    if (a != first.checkpoints.end())
    {
        ADD_FAILURE() << "the runs part before checkpoint " << a->frame << ":\n  first:  " << *a
                      << "\n  second: " << *b;
    }

    // The game's own account of the two runs, line by line.
    const auto [x, y] =
        std::mismatch(first.log.begin(), first.log.end(), second.log.begin(), second.log.end(),
                      [](const ks::LogLine& l, const ks::LogLine& r)
                      { return l.channel == r.channel && l.text == r.text; });
    if (x != first.log.end() || y != second.log.end())
    {
        ADD_FAILURE() << "the logs part at line " << (x - first.log.begin())
                      << ":\n  first:  " << (x != first.log.end() ? x->text : "(ended)")
                      << "\n  second: " << (y != second.log.end() ? y->text : "(ended)");
    }
}

}  // namespace
