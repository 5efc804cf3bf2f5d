/*
 * Opens an SDL2 window with an OpenGL ES 3.0 context, and turns SDL's events into pointer, key and
 * stick calls on an InputSystem. Creation fills one Handles object, which owns the SDL resources
 * and releases them whether creation fails halfway or the window is destroyed later. After that,
 * PollEvents drains the event queue, and Swap shows what was drawn. The open game controller is
 * shared state: PollEvents opens and closes it, while the rumble backend reads the same pointer.
 * Losing or regaining focus also pauses or returns the application, unless the window is
 * offscreen.
 */
#include "platform/backends/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/application.h"
#include "platform/haptics/haptics.h"

namespace ks
{

namespace
{

// The game's vibrations on the desktop: the plugged-in game controller's
// rumble, both motors, the strength on each. Without a pad nothing happens.
class PadRumble final : public HapticsBackend
{
public:
    // Binds to the caller's pointer variable, not to its present value, so a pad plugged in or
    // pulled out later is seen without telling this object.
    explicit PadRumble(SDL_GameController* const& padHandle) : pad(padHandle) {}

    void Vibrate(const HapticPulse& pulse) override
    {
        if (pad == nullptr)
        {
            return;
        }
        // Strength is expected within 0 to 1, which spans the motor's 16-bit range: 0.5 gives
        // 32767.5, rounded to 32768. Seconds become whole milliseconds, so 0.25 gives 250.
        const auto level = static_cast<Uint16>(std::lround(pulse.strength * 65535.0f));
        const auto ms = static_cast<Uint32>(std::lround(pulse.seconds * 1000.0f));
        SDL_GameControllerRumble(pad, level, level, ms);
    }

private:
    // Refers to Handles::pad, so this object must not outlive the Handles that holds it.
    SDL_GameController* const& pad;
};

}  // namespace

struct SdlWindow::Handles
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_GameController* pad = nullptr;
    std::unique_ptr<PadRumble> rumble;

    // Releases in reverse order of dependence: the rumble refers to pad, the context belongs to
    // the window, and SDL_Quit comes last because the other calls need SDL still running. The null
    // checks let a half-filled object from a failed Create be destroyed too.
    ~Handles()
    {
        rumble.reset();
        if (pad != nullptr)
        {
            SDL_GameControllerClose(pad);
        }
        if (context != nullptr)
        {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr)
        {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

namespace
{

// Maps by keycode, the symbol the user's layout gives, not by the key's place on the board. A key
// not listed gives nullopt, and PollEvents then drops the event.
std::optional<Key> KeyOf(SDL_Keycode code)
{
    switch (code)
    {
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_F11:
            return Key::Fullscreen;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_c:
            return Key::C;
        case SDLK_x:
            return Key::X;
        default:
            return std::nullopt;
    }
}

// Upper limit of one wait while minimised; the caller's loop still turns about ten times a second
// when no events come.
constexpr int MINIMISED_WAIT_MS = 100;

float StickAxis(Sint16 raw)
{
    // A resting stick rarely reads exactly 0; below this it counts as centred.
    constexpr float DEAD_ZONE = 0.15f;
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < DEAD_ZONE)
    {
        return 0.0f;
    }
    // Rescales what lies beyond the dead zone to start from 0, so there is no jump at its edge:
    // 0.15 gives 0, 0.5 gives 0.35 / 0.85, about 0.41, and 1 still gives 1. copysign does the same
    // for negative values.
    return (v - std::copysign(DEAD_ZONE, v)) / (1.0f - DEAD_ZONE);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowDesc& desc, std::string& error)
{
    if (desc.offscreen)
    {
        // The driver is chosen inside SDL_Init, so this hint has to be set before it.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Touches come to us as the mouse, which makes the first touch the primary pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    const Uint32 systems = SDL_INIT_VIDEO | (desc.offscreen ? 0u : SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(systems) != 0)
    {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return nullptr;
    }
    // From here on each early return destroys handles, which closes whatever was opened so far and
    // shuts SDL down.
    auto handles = std::make_unique<Handles>();
    if (!desc.offscreen)
    {
        // Hands over the pad variable while it is still null. Handles stays at one heap address
        // when its unique_ptr is moved, so the reference remains good.
        handles->rumble = std::make_unique<PadRumble>(handles->pad);
    }
    // SDL reads these attributes when it makes the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own targets
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (desc.resizable)
    {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (desc.highDpi)
    {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    if (desc.fullscreen)
    {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (desc.offscreen)
    {
        flags |= SDL_WINDOW_HIDDEN;
    }
    handles->window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
    if (handles->window == nullptr)
    {
        error = std::string("the window could not be made: ") + SDL_GetError();
        return nullptr;
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (handles->context == nullptr)
    {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current. The result is
    // not checked: a driver that refuses the interval does not fail the creation.
    SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
    auto window = std::unique_ptr<SdlWindow>(new SdlWindow(std::move(handles)));
    // ToggleFullscreen flips this flag without asking SDL, so it must start out matching the
    // window's flags.
    window->fullscreen = desc.fullscreen;
    window->offscreen = desc.offscreen;
    return window;
}

SdlWindow::SdlWindow(std::unique_ptr<Handles> h) : handles(std::move(h))
{
}

// Defaulted here because unique_ptr can only delete Handles where its full definition is known.
SdlWindow::~SdlWindow() = default;

glm::ivec2 SdlWindow::DrawableSize() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(handles->window, &w, &h);
    // At least 1 by 1, so a caller can divide by the size.
    return {std::max(w, 1), std::max(h, 1)};
}

glm::vec2 SdlWindow::ToPixels(int x, int y) const
{
    // SDL reports window points from the top-left; the game wants drawable
    // pixels from the bottom-left, which differ on high-DPI screens.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(handles->window, &w, &h);
    const glm::vec2 drawable = DrawableSize();
    const glm::vec2 k = drawable / glm::vec2(std::max(w, 1), std::max(h, 1));
    // The half aims at the middle of the window point. With an 800x600 window on a 1600x1200
    // drawable, k is 2, and the top-left point (0, 0) becomes (1, 1199).
    return {(static_cast<float>(x) + 0.5f) * k.x,
            drawable.y - (static_cast<float>(y) + 0.5f) * k.y};
}

bool SdlWindow::PollEvents(InputSystem& input)
{
    bool running = true;
    SDL_Event e;
    // A minimised window draws nothing and its swap may not wait for the
    // display: wait for the next event a while instead of spinning.
    if ((SDL_GetWindowFlags(handles->window) & SDL_WINDOW_MINIMIZED) != 0)
    {
        // With a null event pointer SDL leaves the event in the queue, so the loop below still
        // receives it.
        SDL_WaitEventTimeout(nullptr, MINIMISED_WAIT_MS);
    }
    while (SDL_PollEvent(&e) != 0)
    {
        switch (e.type)
        {
            case SDL_QUIT:
                // Only marks the end; the rest of the queue is still handled before false is
                // returned.
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                {
                    input.PointerDown(ToPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                {
                    input.PointerUp(ToPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                input.PointerMove(ToPixels(e.motion.x, e.motion.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            {
                // Repeats from a held key are dropped, so holding F11 toggles fullscreen once
                // instead of flipping back and forth.
                if (e.key.repeat != 0)
                {
                    break;
                }
                const bool altEnter =
                    e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
                if (const auto key =
                        altEnter ? std::optional<Key>(Key::Fullscreen) : KeyOf(e.key.keysym.sym))
                {
                    if (e.type == SDL_KEYDOWN)
                    {
                        input.KeyDown(*key);
                        if (*key == Key::Fullscreen)
                        {
                            ToggleFullscreen();
                        }
                    }
                    else
                    {
                        input.KeyUp(*key);
                    }
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (handles->pad == nullptr)
                {
                    // The first pad to arrive is kept and others are ignored while it is open.
                    // Here cdevice.which is a device index, as SDL_GameControllerOpen expects; in
                    // the removal event it is an instance id, hence the different comparison
                    // there.
                    handles->pad = SDL_GameControllerOpen(e.cdevice.which);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (handles->pad != nullptr &&
                    e.cdevice.which ==
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handles->pad)))
                {
                    SDL_GameControllerClose(handles->pad);
                    handles->pad = nullptr;
                    // A removed pad sends no more motion, so a stick held at that moment would
                    // otherwise stay pushed.
                    input.GamepadStick({0.0f, 0.0f});
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (handles->pad != nullptr)
                {
                    // SDL's stick y grows downward; the game's grows upward.
                    input.GamepadStick({StickAxis(SDL_GameControllerGetAxis(
                                            handles->pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                        -StickAxis(SDL_GameControllerGetAxis(
                                            handles->pad, SDL_CONTROLLER_AXIS_LEFTY))});
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                {
                    // Keys let go while another window has the focus are not reported here, so
                    // they would seem held on return.
                    input.ReleaseAll();
                }
                // The player is away: game time stops and the pause screen
                // waits for him. An offscreen window (screenshots, tests)
                // has no player to lose.
                if (!offscreen && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                   e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                   e.window.event == SDL_WINDOWEVENT_HIDDEN))
                {
                    Application::Pause();
                }
                if (!offscreen && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                   e.window.event == SDL_WINDOWEVENT_RESTORED))
                {
                    Application::Return();
                }
                break;
            default:
                break;
        }
    }
    return running;
}

void SdlWindow::Swap()
{
    SDL_GL_SwapWindow(handles->window);
}

void SdlWindow::ToggleFullscreen()
{
    fullscreen = !fullscreen;
    // The desktop kind of fullscreen keeps the display's own mode and resizes the window to it; 0
    // goes back to a window.
    SDL_SetWindowFullscreen(handles->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace ks
