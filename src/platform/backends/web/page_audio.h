// PageAudio: the browser's side of the OpenAL device (emscripten's OpenAL
// plays through a Web Audio context). A browser lets a page's audio start
// only once the player has touched, clicked or pressed a key on it: until
// then the context stays suspended and the game plays on silently. So at
// every gesture a context that is not running is asked to resume, for as
// long as the page lives (a phone also suspends a running one, for a call
// or another app's sound). While the page is hidden the context is
// suspended, so nothing sounds from a tab the player cannot see, and it
// resumes at the first frame after the page is shown again, by which time
// the game's own pause holds the voices.
//
// OpenAlBackend calls these in the browser build only; nothing here waits
// on the browser.
#pragma once

#include <string>

namespace ks::PageAudio
{

// Takes the audio context of OpenAL's current context and starts watching
// the page's gestures and visibility. Once per page.
void Attach();
// Once a frame: resumes the context the page suspended while hidden.
void EndFrame();
// The context's state as the browser names it ("suspended", "running",
// "interrupted", "closed"), or "none" while none is attached.
std::string State();

}  // namespace ks::PageAudio
