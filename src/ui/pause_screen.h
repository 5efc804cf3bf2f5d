// PauseScreen: the screen the game stops behind. It shows when the player is
// taken away (the window losing focus or minimised, the page hidden: they
// call ks::Application::Pause, which this screen registers for) and when he
// taps the pause button (Open). While it shows, game time stands still; it
// offers to resume, toggles for sound, music and vibration, a restart of the
// level and, where the platform can quit, a quit. The panel is a translucent
// dim: what would show through it and clash with its buttons (the start
// hint) is listed in hideWhileShown, hidden while the screen is up and shown
// again on resume, those that were showing only.
//
// The toggles are the player's stored choices (GameOptions): applied as the
// screen wakes with the scene, and again after every change.
//
// Scene wiring: the component sits on an object that stays active; `screen`
// is its panel, inactive until shown; the buttons' click lists call the
// operations below by name ("Open", "Resume", "ToggleSound", "ToggleMusic",
// "ToggleVibration", "RestartLevel", "Quit").
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/text.h"

namespace UI
{

class PauseScreen : public ks::Component
{
public:
    static constexpr const char* SOUND_ON_TEXT = "SOUND ON";
    static constexpr const char* SOUND_OFF_TEXT = "SOUND OFF";
    static constexpr const char* MUSIC_ON_TEXT = "MUSIC ON";
    static constexpr const char* MUSIC_OFF_TEXT = "MUSIC OFF";
    static constexpr const char* VIBRATION_ON_TEXT = "VIBRATION ON";
    static constexpr const char* VIBRATION_OFF_TEXT = "VIBRATION OFF";

    ks::Ref<ks::SceneObject> screen;
    ks::Ref<ks::Text> soundLabel;
    ks::Ref<ks::Text> musicLabel;
    ks::Ref<ks::Text> vibrationLabel;
    // Hidden where the platform cannot quit (the browser).
    ks::Ref<ks::SceneObject> quitButton;
    std::vector<ks::Ref<ks::SceneObject>> hideWhileShown;

    bool Shown() const;

    // The pause button: pauses the game, which shows the screen.
    void Open();
    // Hides the screen; game time goes on from the next frame.
    void Resume();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    // Resumes and restarts the level, as the in-game restart does.
    void RestartLevel();
    // Asks the platform to quit.
    void Quit();

private:
    void Awake() override;
    void Show();
    void Refresh();

    // What Show hid, for Resume to show again.
    std::vector<ks::Ref<ks::SceneObject>> hidden;
};

void Describe(ks::Fields<PauseScreen>& f);

}  // namespace UI
