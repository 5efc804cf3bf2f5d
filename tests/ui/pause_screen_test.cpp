// The pause screen of the shipped game: opened by its button or by the
// platform (a lost focus), its toggles kept in the store and applied at
// start, its restart and quit.
#include "ui/pause_screen.h"

#include <gtest/gtest.h>

#include "game/game_options.h"
#include "game/game_root.h"
#include "game/shipped_game_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/application.h"
#include "platform/haptics/haptics.h"
#include "platform/input.h"
#include "platform/interface.h"
#include "platform/engine/scene_file.h"
#include "platform/rendering/screen.h"
#include "platform/storage/preference_store.h"
#include "support/asset_folder.h"

namespace
{

using States = GameRoot::States;

using shell_test::TapOn;

// Runs the shipped game headless with touch input and a null audio backend. The store, engine and
// runner come from the base fixture, and the members here are wired onto that engine.
class PauseScreenTest : public shell_test::ShippedGameFixture
{
protected:
    // Taps land on laid out rectangles, so the screen size is fixed before a scene loads.
    PauseScreenTest() { ks::Screen::SetSize({540, 960}); }
    // The haptics switch is static and outlives the fixture; a test that tapped Vibration off
    // would otherwise leave it off for the tests after it.
    ~PauseScreenTest() override { ks::Haptics::SetEnabled(true); }

    // Goes through the loading scene as the real game does and returns once play has begun. A
    // failed ASSERT here ends only this helper, not the test that called it.
    void StartGame()
    {
        engine.Scenes().LoadSceneAsync("Loading");
        ASSERT_TRUE(runner.RunUntil([] { return State() == States::Thief; }, 10));
    }
    // Static, so that the captureless lambdas given to RunUntil can call it.
    static States State()
    {
        // While scenes are changing there may be no root; Default then stands for "not started
        // yet" and the wait goes on.
        const auto* root = ks::FindFirstOfType<GameRoot>();
        return root != nullptr ? root->CurrentState() : States::Default;
    }
    // Looked up on each call instead of being kept, because a restart loads a new scene with its
    // own pause screen.
    UI::PauseScreen& Screen() { return *ks::FindFirstOfType<UI::PauseScreen>(); }
    std::string Label(const char* name)
    {
        // Inactive objects count too, so a label can be read while the pause screen is hidden.
        return ks::FindObject(name, true)->GetComponent<ks::Text>()->text;
    }
    void Tap(const char* name) { TapOn(input, runner, name); }

    // Declaration order matters: the step refers to the input and the audio system to its backend,
    // so each must be built after what it uses and destroyed before it.
    ks::InputSystem input;
    ks::InputFrameStep step{engine, input};
    ks::NullAudioBackend audioOut;
    ks::AudioSystem audio{engine, audioOut};
};

TEST_F(PauseScreenTest, ThePauseButtonStopsTheGameAndResumeGoesOn)
{
    StartGame();
    EXPECT_FALSE(Screen().Shown());
    Tap("Pause Button");
    EXPECT_TRUE(Screen().Shown());
    EXPECT_TRUE(ks::Application::Paused());
    // Compared for exact equality after 30 frames: paused game time must not creep forward even by
    // a fraction.
    const double frozen = ks::Time::GameTime();
    Frames(30);
    EXPECT_EQ(ks::Time::GameTime(), frozen);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), States::Thief);
    EXPECT_TRUE(audio.Paused()) << "the sounds hold with the game";
    Tap("Resume");
    EXPECT_FALSE(Screen().Shown());
    EXPECT_FALSE(ks::Application::Paused());
    // Resuming alone does not move the clock; one frame has to run before game time can exceed the
    // frozen value.
    Frames(1);
    EXPECT_GT(ks::Time::GameTime(), frozen);
    EXPECT_FALSE(audio.Paused());
}

TEST_F(PauseScreenTest, ALostFocusShowsTheScreenAndTapsBehindItReachNothing)
{
    StartGame();
    // Stands in for the platform's call. No frame runs before the check, so the screen has to
    // count as shown by the time Pause returns.
    ks::Application::Pause();
    EXPECT_TRUE(Screen().Shown());
    // Where the restart button sits: the screen covers it.
    Tap("Restart Button");
    EXPECT_EQ(GameRoot::Instance().CurrentState(), States::Thief);
    EXPECT_TRUE(Screen().Shown());
}

// The dim panel is translucent: the start hint would read through it beside
// the buttons. It goes while the screen is up and comes back on resume only
// if it was showing; a lost focus over the screen changes nothing of that.
TEST_F(PauseScreenTest, TheStartHintHidesBehindTheScreenAndComesBackAsItWas)
{
    struct Case
    {
        const char* name;
        bool hintBefore;
        bool focusLostWhileUp;
    };
    // The third case guards what the screen remembers: if a second pause noted the hint's state
    // again, it would note the already hidden hint, and resume would leave it hidden.
    for (const Case c : {Case{"hint up", true, false}, Case{"hint gone", false, false},
                         Case{"hint up, focus lost while paused", true, true}})
    {
        SCOPED_TRACE(c.name);
        // Each case loads the level again, since the one before may have left the hint off.
        StartGame();
        ks::SceneObject* hint = ks::FindObject("Tutorial", true);
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->ActiveSelf()) << "the level starts with the hint";
        // As the first push of the stick would take it.
        hint->SetActive(c.hintBefore);
        Tap("Pause Button");
        ASSERT_TRUE(Screen().Shown());
        EXPECT_FALSE(hint->ActiveSelf());
        if (c.focusLostWhileUp)
        {
            ks::Application::Pause();
            Frames(2);
        }
        Tap("Resume");
        EXPECT_FALSE(Screen().Shown());
        EXPECT_EQ(hint->ActiveSelf(), c.hintBefore);
        // Two further frames would reveal an update that switches the hint again after resume.
        Frames(2);
        EXPECT_EQ(hint->ActiveSelf(), c.hintBefore) << "and it stays so";
        EXPECT_EQ(ks::FindObject("Shop Button", true)->ActiveSelf(), c.hintBefore)
            << "the shop's button at the start follows the hint back";
    }
}

TEST_F(PauseScreenTest, TheTogglesAreStoredAppliedAndSurviveARestart)
{
    StartGame();
    EXPECT_EQ(Label("Sound"), UI::PauseScreen::SOUND_ON_TEXT);
    EXPECT_TRUE(ks::Haptics::Enabled());
    Tap("Pause Button");
    Tap("Sound");
    Tap("Vibration");
    EXPECT_EQ(Label("Sound"), UI::PauseScreen::SOUND_OFF_TEXT);
    EXPECT_EQ(Label("Music"), UI::PauseScreen::MUSIC_ON_TEXT);
    EXPECT_EQ(Label("Vibration"), UI::PauseScreen::VIBRATION_OFF_TEXT);
    // The fallback is 1, so a missing key reads as on; the two zeros can only come from values the
    // taps stored.
    EXPECT_EQ(store.ReadInt(GameOptions::SOUND_KEY, 1), 0);
    EXPECT_EQ(store.ReadInt(GameOptions::MUSIC_KEY, 1), 1);
    EXPECT_EQ(store.ReadInt(GameOptions::VIBRATION_KEY, 1), 0);
    EXPECT_FALSE(ks::Haptics::Enabled());
    // The Sound toggle mutes the effects group alone; music has its own toggle and plays on.
    EXPECT_TRUE(audio.GroupMuted(ks::SoundGroup::Effects));
    EXPECT_FALSE(audio.GroupMuted(ks::SoundGroup::Music));
    Tap("Music");
    Tap("Music");
    EXPECT_EQ(Label("Music"), UI::PauseScreen::MUSIC_ON_TEXT) << "a second tap turns it back";

    // The level restarts from the screen; the new scene applies what is stored.
    ks::Haptics::SetEnabled(true);
    // Haptics and the effects group are switched back by hand, leaving the store as it is. If they
    // are off again after the restart, the new scene must have read the stored choices.
    audio.SetGroupMuted(ks::SoundGroup::Effects, false);
    Tap("Restart");
    EXPECT_FALSE(ks::Application::Paused());
    ASSERT_TRUE(runner.RunUntil([] { return State() == States::Thief; }, 10));
    EXPECT_FALSE(Screen().Shown());
    EXPECT_FALSE(ks::Haptics::Enabled()) << "applied as the game starts";
    EXPECT_TRUE(audio.GroupMuted(ks::SoundGroup::Effects));
    EXPECT_EQ(Label("Sound"), UI::PauseScreen::SOUND_OFF_TEXT);
    EXPECT_EQ(Label("Vibration"), UI::PauseScreen::VIBRATION_OFF_TEXT);
}

TEST_F(PauseScreenTest, QuitIsOfferedWhereThePlatformCanQuit)
{
    StartGame();
    Tap("Pause Button");
    EXPECT_TRUE(ks::FindObject("Quit") != nullptr);
    // Takes any request left from earlier, so that the one found after the tap is the tap's own.
    ks::Application::TakeQuitRequest();
    Tap("Quit");
    EXPECT_TRUE(ks::Application::TakeQuitRequest());

    // The screen is closed and opened again so that it comes up under the new setting. The setting
    // is static, hence it is put back at the end.
    ks::Application::SetCanQuit(false);
    Tap("Resume");
    Tap("Pause Button");
    // This lookup does not ask for inactive objects, so a button that is merely hidden counts as
    // absent.
    EXPECT_EQ(ks::FindObject("Quit"), nullptr) << "the browser cannot quit";
    ks::Application::SetCanQuit(true);
}

// The next run of the game opens the same store from its file: the
// choices made on the pause screen are there and applied as it starts.
TEST(PauseScreenAcrossRunsTest, TheChoicesAreKeptForTheNextRun)
{
    // Only the folder outlives an iteration; the store, engine and input are built anew in each
    // run, as in a new process.
    ks::testing::AssetFolder dataDir;
    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        shell_test::ShippedGameEnvironment environment;
        ks::PreferenceStore store(dataDir.Path());
        ks::PreferenceStore::SetCurrent(&store);
        // Haptics is static and carries over from run 1, so it is turned on again; finding it off
        // later then proves that the stored choice was applied.
        ks::Haptics::SetEnabled(true);
        ks::Screen::SetSize({540, 960});
        ks::Engine engine;
        ks::SceneFiles::Install(engine.Scenes());
        ks::HeadlessRunner runner(engine);
        ks::InputSystem input;
        ks::InputFrameStep step(engine, input);
        engine.Scenes().LoadSceneAsync("Loading");
        ASSERT_TRUE(runner.RunUntil(
            []
            {
                const auto* root = ks::FindFirstOfType<GameRoot>();
                return root != nullptr && root->CurrentState() == States::Thief;
            },
            10));
        if (run == 1)
        {
            TapOn(input, runner, "Pause Button");
            TapOn(input, runner, "Vibration");
            TapOn(input, runner, "Music");
            // Writes the choices out before this store is destroyed at the end of the iteration;
            // run 2 reads them through a new store on the same folder.
            store.Flush();
            continue;
        }
        EXPECT_FALSE(ks::Haptics::Enabled());
        const auto* screen = ks::FindFirstOfType<UI::PauseScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->musicLabel->text, UI::PauseScreen::MUSIC_OFF_TEXT);
        EXPECT_EQ(screen->vibrationLabel->text, UI::PauseScreen::VIBRATION_OFF_TEXT);
        // Sound was not touched in run 1, so it shows that only the chosen toggles changed.
        EXPECT_EQ(screen->soundLabel->text, UI::PauseScreen::SOUND_ON_TEXT);
        EXPECT_FALSE(ks::Application::Paused()) << "a new run starts playing";
    }
    // This test has no fixture destructor to restore the static switch.
    ks::Haptics::SetEnabled(true);
}

}  // namespace
