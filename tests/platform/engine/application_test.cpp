#include "platform/engine/application.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/async.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace ks
{
namespace
{

// One of everything that counts game time: Updates, a routine's timed wait,
// an async delay and a tween.
class Clockwork : public Component
{
public:
    struct Reading
    {
        int updates = 0;
        int routineSteps = 0;
        bool delayOver = false;
        float tweened = 0.0f;
        double gameTime = 0.0;

        bool operator==(const Reading&) const = default;
    };

    Reading Read() const
    {
        return {updates, routineSteps, delayOver, tweened, Time::GameTime()};
    }

private:
    void Start() override
    {
        StartRoutine(Tick());
        AwaitDelay().Forget();
        FloatTo([this] { return tweened; }, [this](const float& v) { tweened = v; }, 1.0f, 1.0f,
                TargetOf(*this));
    }
    void Update() override { ++updates; }
    Routine Tick()
    {
        while (true)
        {
            co_await WaitSeconds(0.25f);
            ++routineSteps;
        }
    }
    Task<> AwaitDelay()
    {
        co_await Delay(500, GetDestroyCancellationToken());
        delayOver = true;
    }

    int updates = 0;
    int routineSteps = 0;
    bool delayOver = false;
    float tweened = 0.0f;
};

// The readings after every frame that ran game time, with the game paused
// for `pausedFrames` frames after frame `pauseAfter` (none when 0).
std::vector<Clockwork::Reading> Play(int gameFrames, int pauseAfter, int pausedFrames)
{
    Engine engine;
    auto& clock = SceneObject::Create("Clock").AddComponent<Clockwork>();
    std::vector<Clockwork::Reading> readings;
    for (int frame = 1; frame <= gameFrames; ++frame)
    {
        engine.Step();
        readings.push_back(clock.Read());
        if (frame == pauseAfter)
        {
            Application::Pause();
            const Clockwork::Reading frozen = clock.Read();
            for (int i = 0; i < pausedFrames; ++i)
            {
                engine.Step();
                EXPECT_EQ(clock.Read(), frozen) << "paused frame " << i + 1;
                EXPECT_EQ(Time::DeltaTime(), 0.0f);
            }
            EXPECT_EQ(Time::FrameCount(), static_cast<std::uint64_t>(frame + pausedFrames))
                << "frames still count";
            Application::Resume();
        }
    }
    return readings;
}

TEST(ApplicationTest, PauseFreezesGameTimeAndResumeGoesOnExactlyWhereItStopped)
{
    // Paused mid-wait for everything: after 10 frames the routine waits for
    // its next step, the delay and the tween are under way.
    const auto straight = Play(100, 0, 0);
    const auto paused = Play(100, 10, 120);
    ASSERT_EQ(straight.size(), paused.size());
    for (std::size_t i = 0; i < straight.size(); ++i)
    {
        EXPECT_EQ(straight[i], paused[i]) << "game frame " << i + 1;
    }
    EXPECT_EQ(straight.back().routineSteps, 6);
    EXPECT_TRUE(straight.back().delayOver);
    EXPECT_FLOAT_EQ(straight.back().tweened, 1.0f);
    EXPECT_FALSE(straight[10].delayOver) << "the pause came in the middle of the delay";
}

TEST(ApplicationTest, APausedFrameStillTakesInputAndDraws)
{
    Engine engine;
    std::vector<FramePhase> ran;
    for (int phase = 0; phase < FRAME_PHASE_COUNT; ++phase)
    {
        engine.AddFrameHook(static_cast<FramePhase>(phase),
                            [&ran, phase](float) { ran.push_back(static_cast<FramePhase>(phase)); });
    }
    Application::Pause();
    EXPECT_TRUE(Application::Paused());
    engine.Step();
    EXPECT_EQ(ran, (std::vector<FramePhase>{FramePhase::Input, FramePhase::EndOfFrame,
                                            FramePhase::Render}));
    Application::Resume();
    ran.clear();
    engine.Step();
    EXPECT_EQ(ran.size(), static_cast<std::size_t>(FRAME_PHASE_COUNT));
}

TEST(ApplicationTest, PauseShowsTheScreenWhileItLives)
{
    Engine engine;
    auto& screen = SceneObject::Create("Pause").AddComponent<Clockwork>();
    int shown = 0;
    Application::SetPauseScreen(screen, [&] { ++shown; });
    EXPECT_TRUE(Application::HasPauseScreen());
    Application::Pause();
    Application::Pause();
    EXPECT_EQ(shown, 2);
    Application::Resume();
    Destroy(screen.GetObject());
    engine.Step();
    EXPECT_FALSE(Application::HasPauseScreen());
    Application::Pause();
    EXPECT_EQ(shown, 2) << "a screen that went is not called";
    EXPECT_TRUE(engine.Paused());
}

TEST(ApplicationTest, BackPausesThenQuitsAndReturnResumesOnlyWithoutAScreen)
{
    Engine engine;
    Application::TakeQuitRequest();
    // No pause screen (a demo): Back quits, and a return after a lost focus
    // resumes at once, since there is nothing to resume from.
    Application::Back();
    EXPECT_TRUE(Application::TakeQuitRequest());
    Application::Pause();
    Application::Return();
    EXPECT_FALSE(Application::Paused());

    auto& screen = SceneObject::Create("Pause").AddComponent<Clockwork>();
    int shown = 0;
    Application::SetPauseScreen(screen, [&] { ++shown; });
    Application::Back();
    EXPECT_TRUE(Application::Paused());
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Application::TakeQuitRequest());
    Application::Return();
    EXPECT_TRUE(Application::Paused()) << "the screen stays up for the player to resume";
    Application::Back();
    EXPECT_TRUE(Application::TakeQuitRequest()) << "a second Back quits";

    // A platform that cannot quit (the browser): Back pauses, and never asks
    // for a quit, paused or not, with a screen or without.
    Application::Resume();
    Application::SetCanQuit(false);
    Application::Back();
    EXPECT_TRUE(Application::Paused());
    Application::Back();
    EXPECT_TRUE(Application::Paused());
    Destroy(screen.GetObject());
    engine.Step();
    Application::Back();
    Application::SetCanQuit(true);
    EXPECT_FALSE(Application::TakeQuitRequest());
}

TEST(ApplicationTest, AScreenThatComesWhileThePauseLastsShowsAtOnce)
{
    Engine engine;
    Application::Pause();
    auto& screen = SceneObject::Create("Pause").AddComponent<Clockwork>();
    int shown = 0;
    Application::SetPauseScreen(screen, [&] { ++shown; });
    EXPECT_EQ(shown, 1);
}

// A hold pauses without the screen; the player's pause over it is his own:
// its Resume goes back to the hold, and a Release while the screen is up
// leaves the game paused for the screen.
TEST(ApplicationTest, AHoldPausesWithoutTheScreenAndThePlayersPauseOutlastsIt)
{
    Engine engine;
    auto& screen = SceneObject::Create("Pause").AddComponent<Clockwork>();
    auto& offer = SceneObject::Create("Offer").AddComponent<Clockwork>();
    int shown = 0;
    Application::SetPauseScreen(screen, [&] { ++shown; });

    Application::Hold(offer);
    EXPECT_TRUE(engine.Paused());
    EXPECT_TRUE(Application::Held());
    EXPECT_FALSE(Application::Paused());
    EXPECT_EQ(shown, 0);
    Application::Back();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Application::Paused());
    Application::Resume();
    EXPECT_TRUE(engine.Paused()) << "back to the held question";
    EXPECT_FALSE(Application::Paused());

    Application::Pause();
    Application::Release(offer);
    EXPECT_FALSE(Application::Held());
    EXPECT_TRUE(Application::Paused()) << "the pause screen is still up";
    Application::Resume();
    EXPECT_FALSE(engine.Paused());

    Application::Hold(offer);
    Application::Release(screen);
    EXPECT_TRUE(Application::Held()) << "only the holder lets go";
    Application::Release(offer);
    EXPECT_FALSE(engine.Paused());
}

TEST(ApplicationTest, AQuitRequestIsTakenOnce)
{
    EXPECT_FALSE(Application::TakeQuitRequest());
    Application::RequestQuit();
    EXPECT_TRUE(Application::TakeQuitRequest());
    EXPECT_FALSE(Application::TakeQuitRequest());
    EXPECT_FALSE(Application::Paused()) << "no engine, no pause";
    Application::Pause();
}

}  // namespace
}  // namespace ks
