// Application: what passes between the game and the platform around it:
// pausing when the player is taken away, and quitting.
//
// Whatever takes the player away (the window losing focus or being
// minimised, the page hidden, the player's own pause button) makes one call,
// Pause(): game time of the current engine stops from the next frame
// (Engine::SetPaused) and the game's pause screen, if one is registered,
// shows itself. Resume() lets time go on from the next frame.
//
//     ks::Application::SetPauseScreen(*this, [this] { Show(); });  // the game's screen
//     ks::Application::Pause();                                     // a backend
//
// A question the game puts to the player and waits on (an offer he takes or
// refuses) holds the game instead: the same pause, without the pause screen.
//
//     ks::Application::Hold(*this);     // the offer shows
//     ks::Application::Release(*this);  // answered, or the offer goes
//
// Coming back (Return) leaves the screen up for the player to resume from.
// Quitting is asked by the game (the pause screen's quit, a second Escape on
// the desktop) and carried out by the loop that runs the frames, between
// frames. Platforms that cannot quit (the browser) say so, and the game then
// offers no quit.
#pragma once

#include <functional>

#include "platform/engine/component.h"

namespace ks::Application
{

// Pauses the current engine (none: nothing happens) and shows the pause
// screen. Calling it again while paused shows the screen again and changes
// nothing else.
void Pause();
void Resume();
// The player's pause: the pause screen's, not a hold's.
bool Paused();
// The player is back (focus regained, the window restored, the page shown):
// with a pause screen he resumes from it; with none to come back to (a demo,
// a scene without one) play resumes at once.
void Return();
// The platform's back action (Escape on the desktop, a phone's back
// button): pauses; when already paused, or with no pause screen to open,
// asks to quit instead, where the platform can quit.
void Back();

// Pauses the current engine as Pause() does, but shows no screen, while
// `holder` waits for the player's answer. Paused() stays false, so the
// platform's Back() opens the pause screen over the question, and Resume()
// from that screen leaves the game held. Release() lets play go on, unless
// the pause screen is up then (its Resume() does). A later hold replaces an
// earlier one; the holder releases before it goes (its OnDestroy).
void Hold(Component& holder);
void Release(Component& holder);
bool Held();

// The game's pause screen: `show` is called by every Pause() for as long as
// `screen` lives, and at once when the game is paused already. A later
// registration replaces an earlier one.
void SetPauseScreen(Component& screen, std::function<void()> show);
bool HasPauseScreen();

// Set by the platform at start; true by default (the desktop).
void SetCanQuit(bool canQuit);
bool CanQuit();
// Asks the frame loop to end after this frame.
void RequestQuit();
// Whether a quit was asked since the last call; the frame loop takes it.
bool TakeQuitRequest();

}  // namespace ks::Application
