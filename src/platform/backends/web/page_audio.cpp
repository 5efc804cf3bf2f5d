#include "platform/backends/web/page_audio.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

// The page's audio state lives in Module.kickstandAudio. A browser keeps a
// resume() asked outside a gesture waiting, neither started nor refused, so
// every gesture asks again while the context is not running; a refusal is
// written to the console once.
// clang-format off
EM_JS(void, ks_page_audio_attach, (), {
    if (Module["kickstandAudio"] || typeof AL == "undefined" || !AL.currentCtx)
    {
        return;
    }
    const audio = {context: AL.currentCtx.audioCtx, gesture: false, shown: false, refused: false};
    Module["kickstandAudio"] = audio;
    audio.resume = function() {
        const context = audio.context;
        if (document.hidden || context.state == "running" || context.state == "closed")
        {
            return;
        }
        context.resume().catch(function(e) {
            if (!audio.refused)
            {
                audio.refused = true;
                console.warn("kickstand: the browser refused to start sound: " + e);
            }
        });
    };
    const gesture = function(event) {
        if (event.isTrusted)
        {
            audio.gesture = true;
            audio.resume();
        }
    };
    // The events a browser counts as the player's activation, seen before
    // the canvas's own handlers (which may stop them).
    ["pointerdown", "pointerup", "mousedown", "touchend", "keydown", "click"].forEach(function(name) {
        window.addEventListener(name, gesture, {capture: true, passive: true});
    });
    document.addEventListener("visibilitychange", function() {
        if (document.hidden)
        {
            if (audio.context.state == "running")
            {
                audio.context.suspend();
            }
        }
        else
        {
            audio.shown = true;
        }
    });
});
// clang-format on

// clang-format off
EM_JS(void, ks_page_audio_end_frame, (), {
    const audio = Module["kickstandAudio"];
    if (audio && audio.shown)
    {
        audio.shown = false;
        if (audio.gesture)
        {
            audio.resume();
        }
    }
});
// clang-format on

// clang-format off
EM_JS(char*, ks_page_audio_state, (), {
    const audio = Module["kickstandAudio"];
    if (!audio)
    {
        return 0;
    }
    const state = String(audio.context.state);
    const size = lengthBytesUTF8(state) + 1;
    const copy = _malloc(size);
    stringToUTF8(state, copy, size);
    return copy;
});
// clang-format on

namespace ks::PageAudio
{

void Attach()
{
    ks_page_audio_attach();
}

void EndFrame()
{
    ks_page_audio_end_frame();
}

std::string State()
{
    const std::unique_ptr<char, decltype(&std::free)> state(ks_page_audio_state(), &std::free);
    return state != nullptr ? std::string(state.get()) : std::string("none");
}

}  // namespace ks::PageAudio
