#include "platform/engine/application.h"

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace ks::Application
{
namespace
{

struct State
{
    Ref<Component> screen;
    std::function<void()> show;
    Ref<Component> holder;
    bool pausedOverHold = false;  // the player paused while the game was held
    bool canQuit = true;
    bool quitRequested = false;
};

State& Shared()
{
    static State state;
    return state;
}

}  // namespace

void Pause()
{
    Engine* engine = Engine::Current();
    if (engine == nullptr)
    {
        return;
    }
    engine->SetPaused(true);
    State& state = Shared();
    if (state.holder)
    {
        state.pausedOverHold = true;
    }
    if (state.screen && state.show)
    {
        // A copy: showing may register the screen anew.
        const std::function<void()> show = state.show;
        show();
    }
}

void Resume()
{
    State& state = Shared();
    if (state.holder)
    {
        // Back to the question the game was waiting on.
        state.pausedOverHold = false;
        return;
    }
    if (Engine* engine = Engine::Current())
    {
        engine->SetPaused(false);
    }
}

bool Paused()
{
    const Engine* engine = Engine::Current();
    const State& state = Shared();
    return engine != nullptr && engine->Paused() && (!state.holder || state.pausedOverHold);
}

void Hold(Component& holder)
{
    Engine* engine = Engine::Current();
    if (engine == nullptr)
    {
        return;
    }
    State& state = Shared();
    if (!state.holder)
    {
        state.pausedOverHold = engine->Paused();
    }
    state.holder = &holder;
    engine->SetPaused(true);
}

void Release(Component& holder)
{
    State& state = Shared();
    if (!state.holder || state.holder != Ref<Component>(&holder))
    {
        return;
    }
    state.holder = nullptr;
    const bool playerPaused = state.pausedOverHold;
    state.pausedOverHold = false;
    Engine* engine = Engine::Current();
    if (engine != nullptr && !playerPaused)
    {
        engine->SetPaused(false);
    }
}

bool Held()
{
    const Engine* engine = Engine::Current();
    return engine != nullptr && engine->Paused() && Shared().holder;
}

void Return()
{
    if (!HasPauseScreen())
    {
        Resume();
    }
}

void Back()
{
    if (Paused() || !HasPauseScreen())
    {
        // Where the platform cannot quit (the browser), the back action has
        // nothing further to do: a quit would leave a dead page.
        if (CanQuit())
        {
            RequestQuit();
        }
        return;
    }
    Pause();
}

void SetPauseScreen(Component& screen, std::function<void()> show)
{
    State& state = Shared();
    state.screen = &screen;
    state.show = std::move(show);
    if (Paused())
    {
        // Paused before the screen was there (the window lost focus while
        // the scene loaded): it shows now, so the player can resume.
        const std::function<void()> showNow = state.show;
        showNow();
    }
}

bool HasPauseScreen()
{
    const State& state = Shared();
    return state.screen && state.show;
}

void SetCanQuit(bool canQuit)
{
    Shared().canQuit = canQuit;
}

bool CanQuit()
{
    return Shared().canQuit;
}

void RequestQuit()
{
    Shared().quitRequested = true;
}

bool TakeQuitRequest()
{
    State& state = Shared();
    const bool asked = state.quitRequested;
    state.quitRequested = false;
    return asked;
}

}  // namespace ks::Application
