// The losing streak and the helping hand on the shipped game: "LoseStrick"
// and "LevelCount" kept by the game root across attempts, the one offer
// after three failures in a row, and what each help does.
#include "game/helping_hand.h"

#include <gtest/gtest.h>

#include <fstream>

#include "actors/field_of_view.h"
#include "game/game_root.h"
#include "game/player_data.h"
#include "game/shipped_game_fixture.h"
#include "hazards/trap.h"
#include "platform/analytics.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/application.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "runner/runner_root.h"
#include "ui/pause_screen.h"

namespace
{

constexpr int FRAMES_TO_START = 600;

class HelpingHandTest : public shell_test::ShippedGameFixture
{
protected:
    HelpingHandTest() { ks::Screen::SetSize({540, 960}); }

    static GameRoot* Root() { return ks::FindFirstOfType<GameRoot>(); }
    static HelpingHand& Hand() { return *ks::FindFirstOfType<HelpingHand>(); }
    // Loads the level (the first time; End's restart loads the next) and
    // runs until its first stage is under way.
    void Start()
    {
        if (!restarted)
        {
            engine.Scenes().LoadSceneAsync("Loading");
        }
        restarted = false;
        ASSERT_TRUE(runner.RunUntil(
            []
            {
                const GameRoot* root = Root();
                return root != nullptr && (root->CurrentState() == GameRoot::States::Thief ||
                                           root->CurrentState() == GameRoot::States::Runner);
            },
            FRAMES_TO_START));
        Frames(2);
    }
    // Ends the attempt (after answering any offer with no) and restarts.
    void End(GameRoot::Triggers outcome)
    {
        Hand().Refuse();
        Root()->Fire(outcome);
        Frames(60);  // the win stores its result after a short wait
        Root()->Fire(GameRoot::Triggers::RestartRequest);
        restarted = true;
    }
    std::vector<std::string> AnalyticsLines() const
    {
        std::ifstream file(ks::ReportAnalytics::FilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    PlayerData& data = PlayerData::Instance();
    bool restarted = false;
    ks::InputSystem input;
    ks::InputFrameStep inputStep{engine, input};
    ks::NullAudioBackend audioOut;
    ks::AudioSystem audio{engine, audioOut};
};

TEST_F(HelpingHandTest, TheStreakCountsFailuresInARowAndTheOfferComesOnceAStreak)
{
    using T = GameRoot::Triggers;
    struct Step
    {
        T outcome;
        int streakAfter;
        bool offeredAtStart;
    };
    const std::vector<Step> steps = {
        {T::Fail, 1, false}, {T::Fail, 2, false}, {T::Fail, 3, false},
        {T::Fail, 4, true},  // the fourth attempt opens with the offer
        {T::Fail, 5, false}, {T::Win, 0, false},  {T::Fail, 1, false},
        {T::Fail, 2, false}, {T::Fail, 3, false}, {T::Win, 0, true},  // a new streak, a new offer
    };
    int attempt = 0;
    for (const Step& step : steps)
    {
        ++attempt;
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        Start();
        EXPECT_EQ(data.LevelCount(), attempt + 1);
        EXPECT_EQ(Hand().Offered() != HelpingHand::Help::None, step.offeredAtStart);
        End(step.outcome);
        EXPECT_EQ(data.LoseStrick(), step.streakAfter);
    }
    // Each attempt's reports carry the streak it started on and ended with,
    // and its number among the level starts.
    const std::vector<std::string> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2 * steps.size());
    EXPECT_EQ(lines[0], R"({"event":"level_start","level":"1","lose_streak":0,"level_count":1})");
    EXPECT_EQ(lines[1],
              R"({"event":"level_finish","level":"1","score":0,"win":false,"lose_streak":1,"level_count":1})");
    EXPECT_EQ(lines[10], R"({"event":"level_start","level":"1","lose_streak":5,"level_count":6})");
    EXPECT_EQ(lines[11],
              R"({"event":"level_finish","level":"1","score":0,"win":true,"lose_streak":0,"level_count":6})");
    EXPECT_EQ(lines[12], R"({"event":"level_start","level":"2","lose_streak":0,"level_count":7})");
}

TEST_F(HelpingHandTest, TakingTheHelpInTheThiefStageShortensEveryConeForThatAttempt)
{
    data.SetLoseStrick(HelpingHand::HELP_AFTER_FAILS);
    Start();
    ASSERT_EQ(Hand().Offered(), HelpingHand::Help::ShorterCones);
    EXPECT_TRUE(ks::Application::Held());
    EXPECT_FALSE(ks::FindObject("Joystick", true)->ActiveSelf());
    std::vector<float> before;
    for (const FieldOfView* cone : ks::FindAllOfType<FieldOfView>(true))
    {
        before.push_back(cone->viewRadius);
    }
    ASSERT_FALSE(before.empty());

    Hand().Take();
    EXPECT_EQ(Hand().Taken(), HelpingHand::Help::ShorterCones);
    EXPECT_EQ(Hand().Offered(), HelpingHand::Help::None);
    EXPECT_FALSE(ks::Application::Held());
    EXPECT_TRUE(ks::FindObject("Joystick", true)->ActiveSelf());
    const std::vector<FieldOfView*> after = ks::FindAllOfType<FieldOfView>(true);
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_FLOAT_EQ(after[i]->viewRadius, before[i] * Hand().coneScale);
    }

    // The next attempt has its cones at their authored length again.
    End(GameRoot::Triggers::Fail);
    Start();
    EXPECT_EQ(Hand().Offered(), HelpingHand::Help::None);
    const std::vector<FieldOfView*> again = ks::FindAllOfType<FieldOfView>(true);
    ASSERT_EQ(again.size(), before.size());
    for (std::size_t i = 0; i < again.size(); ++i)
    {
        EXPECT_FLOAT_EQ(again[i]->viewRadius, before[i]);
    }
}

TEST_F(HelpingHandTest, TakingTheHelpOnARunnerRetryClearsTheFirstTrapAhead)
{
    data.SetLoseStrick(HelpingHand::HELP_AFTER_FAILS);
    store.WriteText(GameRoot::SAVED_BICYCLE_KEY, "Red Bicycle");
    Start();
    ASSERT_EQ(Root()->CurrentState(), GameRoot::States::Runner);
    ASSERT_EQ(Hand().Offered(), HelpingHand::Help::FirstTrapCleared);
    const Runner::RunnerRoot& ride = *ks::FindFirstOfType<Runner::RunnerRoot>();
    const float from = ride.Bicycle()->GetTransform().Position().z;
    auto live = [&ride]
    {
        std::vector<const Trap*> traps;
        for (const ks::Ref<Trap>& trap : ride.Traps())
        {
            if (trap && !trap->GetObject().IsBeingDestroyed())
            {
                traps.push_back(trap.Get());
            }
        }
        return traps;
    };
    const std::vector<const Trap*> before = live();
    const Trap* nearest = nullptr;
    for (const Trap* trap : before)
    {
        const float z = trap->GetTransform().Position().z;
        if (z > from && (nearest == nullptr || z < nearest->GetTransform().Position().z))
        {
            nearest = trap;
        }
    }
    ASSERT_NE(nearest, nullptr);

    Hand().Take();
    const std::vector<const Trap*> after = live();
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_EQ(std::find(after.begin(), after.end(), nearest), after.end());
    Frames(2);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

TEST_F(HelpingHandTest, RefusingLeavesTheAttemptAsItIs)
{
    data.SetLoseStrick(HelpingHand::HELP_AFTER_FAILS);
    Start();
    std::vector<float> before;
    for (const FieldOfView* cone : ks::FindAllOfType<FieldOfView>(true))
    {
        before.push_back(cone->viewRadius);
    }
    Hand().Refuse();
    EXPECT_EQ(Hand().Taken(), HelpingHand::Help::None);
    EXPECT_FALSE(ks::Application::Held());
    EXPECT_EQ(ks::Time::TimeScale(), 1.0f);
    std::vector<float> after;
    for (const FieldOfView* cone : ks::FindAllOfType<FieldOfView>(true))
    {
        after.push_back(cone->viewRadius);
    }
    EXPECT_EQ(after, before);
    Hand().Take();  // too late: the offer is gone
    EXPECT_EQ(Hand().Taken(), HelpingHand::Help::None);
}

// While the offer is up the game stands as behind the pause screen: game
// time, the sounds and everything that counts time hold, and only the
// interface takes taps. The platform's back opens the pause screen over the
// offer, and resuming from it goes back to the offer, still held; the
// answer lets play go on.
TEST_F(HelpingHandTest, TheOfferHoldsTheGameAsThePauseScreenDoes)
{
    data.SetLoseStrick(HelpingHand::HELP_AFTER_FAILS);
    Start();
    ASSERT_EQ(Hand().Offered(), HelpingHand::Help::ShorterCones);
    const UI::PauseScreen& pause = *ks::FindFirstOfType<UI::PauseScreen>();
    EXPECT_TRUE(ks::Application::Held());
    EXPECT_FALSE(ks::Application::Paused()) << "the player did not pause";
    EXPECT_FALSE(pause.Shown());
    const double frozen = ks::Time::GameTime();
    Frames(30);
    EXPECT_EQ(ks::Time::GameTime(), frozen);
    EXPECT_TRUE(audio.Paused()) << "the sounds hold with the game";

    ks::Application::Back();
    EXPECT_TRUE(pause.Shown());
    EXPECT_TRUE(ks::Application::Paused());
    ks::Application::TakeQuitRequest();
    shell_test::TapOn(input, runner, "Resume");
    EXPECT_FALSE(ks::Application::TakeQuitRequest());
    EXPECT_FALSE(pause.Shown());
    EXPECT_EQ(Hand().Offered(), HelpingHand::Help::ShorterCones);
    EXPECT_TRUE(ks::Application::Held());
    Frames(30);
    EXPECT_EQ(ks::Time::GameTime(), frozen) << "back to the offer, still held";
    EXPECT_TRUE(audio.Paused());

    shell_test::TapOn(input, runner, "Take");
    EXPECT_EQ(Hand().Taken(), HelpingHand::Help::ShorterCones);
    EXPECT_FALSE(ks::Application::Held());
    Frames(1);
    EXPECT_GT(ks::Time::GameTime(), frozen);
    EXPECT_FALSE(audio.Paused());
}

}  // namespace
