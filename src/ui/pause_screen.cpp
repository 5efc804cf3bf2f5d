/*
 * Stops the game behind a panel and puts back what the panel displaced. Opening only asks the
 * application to pause; the panel appears through the callback registered in Awake, so the button
 * and a pause from elsewhere take the same path. Show records what it hides in a list that Resume
 * replays and empties. The option toggles store a choice, apply it and rewrite the labels from the
 * stored values.
 */
#include "ui/pause_screen.h"

#include "game/game_options.h"
#include "game/game_root.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace UI
{

bool PauseScreen::Shown() const
{
    return screen && screen->ActiveSelf();
}

void PauseScreen::Awake()
{
    GameOptions::Apply();
    // Open does not call Show itself, so without this registration the button would pause the game
    // with no panel to resume from.
    ks::Application::SetPauseScreen(*this, [this] { Show(); });
    Refresh();
}

void PauseScreen::Open()
{
    ks::Application::Pause();
}

void PauseScreen::Show()
{
    Refresh();
    // A second pause while up (a lost focus over the screen) hides nothing
    // more: the list of what to show again stays the first one's.
    if (!Shown())
    {
        hidden.clear();
        for (const ks::Ref<ks::SceneObject>& object : hideWhileShown)
        {
            // Objects already inactive are not recorded: of two listed, one showing and one off,
            // Resume turns on just the first.
            if (object && object->ActiveSelf())
            {
                object->SetActive(false);
                hidden.push_back(object);
            }
        }
    }
    if (screen)
    {
        // Has to come after the Shown() test above, which would otherwise find the panel up and
        // hide nothing.
        screen->SetActive(true);
    }
}

void PauseScreen::Resume()
{
    if (screen)
    {
        screen->SetActive(false);
    }
    for (const ks::Ref<ks::SceneObject>& object : hidden)
    {
        // An object may have been destroyed while the screen was up.
        if (object)
        {
            object->SetActive(true);
        }
    }
    // Emptied so that a second Resume does not turn on objects the game has hidden since.
    hidden.clear();
    ks::Application::Resume();
}

void PauseScreen::ToggleSound()
{
    GameOptions::SetSoundOn(!GameOptions::SoundOn());
    GameOptions::Apply();
    Refresh();
}

void PauseScreen::ToggleMusic()
{
    GameOptions::SetMusicOn(!GameOptions::MusicOn());
    GameOptions::Apply();
    Refresh();
}

void PauseScreen::ToggleVibration()
{
    GameOptions::SetVibrationOn(!GameOptions::VibrationOn());
    GameOptions::Apply();
    Refresh();
}

void PauseScreen::RestartLevel()
{
    // Resuming first puts the panel away and ends the pause before the restart; without a GameRoot
    // the call is a plain resume.
    Resume();
    if (auto* root = ks::FindFirstOfType<GameRoot>())
    {
        root->Restart();
    }
}

void PauseScreen::Quit()
{
    ks::Application::RequestQuit();
}

void PauseScreen::Refresh()
{
    if (soundLabel)
    {
        soundLabel->text = GameOptions::SoundOn() ? SOUND_ON_TEXT : SOUND_OFF_TEXT;
    }
    if (musicLabel)
    {
        musicLabel->text = GameOptions::MusicOn() ? MUSIC_ON_TEXT : MUSIC_OFF_TEXT;
    }
    if (vibrationLabel)
    {
        vibrationLabel->text =
            GameOptions::VibrationOn() ? VIBRATION_ON_TEXT : VIBRATION_OFF_TEXT;
    }
    if (quitButton)
    {
        quitButton->SetActive(ks::Application::CanQuit());
    }
}

void Describe(ks::Fields<PauseScreen>& f)
{
    f.Field("screen", &PauseScreen::screen);
    f.Field("soundLabel", &PauseScreen::soundLabel);
    f.Field("musicLabel", &PauseScreen::musicLabel);
    f.Field("vibrationLabel", &PauseScreen::vibrationLabel);
    f.Field("quitButton", &PauseScreen::quitButton);
    f.Field("hideWhileShown", &PauseScreen::hideWhileShown);
    f.Operation("Open", &PauseScreen::Open);
    f.Operation("Resume", &PauseScreen::Resume);
    f.Operation("ToggleSound", &PauseScreen::ToggleSound);
    f.Operation("ToggleMusic", &PauseScreen::ToggleMusic);
    f.Operation("ToggleVibration", &PauseScreen::ToggleVibration);
    f.Operation("RestartLevel", &PauseScreen::RestartLevel);
    f.Operation("Quit", &PauseScreen::Quit);
}

namespace
{
const ks::ComponentType<PauseScreen> PAUSE_SCREEN_COMPONENT("PauseScreen");
}

}  // namespace UI
