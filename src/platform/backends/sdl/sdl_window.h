// SdlWindow: the game's window and its OpenGL ES 3.0 context, and the one
// place SDL events become input. Portrait 540x960 by default, resizable and
// high-DPI aware; F11 (or Alt+Enter) toggles fullscreen. While it lives (and
// is not offscreen) it is the haptics backend: the game's vibrations rumble
// the plugged-in game controller.
//
// With `offscreen` set the window is made by SDL's offscreen video driver
// (EGL on Mesa), which needs no display: screenshots and the rendered tests
// run this way.
//
//     std::string error;
//     auto window = ks::SdlWindow::Create({.offscreen = true}, error);
//     if (!window) { ... error ... }
//     while (window->PollEvents(input)) { ... renderer.Render(frame); window->Swap(); }
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/input/input_system.h"

namespace ks
{

struct WindowDesc
{
    std::string title = "Kickstand";
    int width = 540;  // window points
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool offscreen = false;
    bool vsync = true;
};

class SdlWindow
{
public:
    // Null, with the reason in error, when SDL or the GL context cannot be had.
    static std::unique_ptr<SdlWindow> Create(const WindowDesc& desc, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The size in pixels the renderer should draw at.
    glm::ivec2 DrawableSize() const;

    // Hands every pending event to input (pointer in drawable pixels from the
    // bottom-left). False once the player asked to quit. Losing focus lets
    // go of all input; losing focus, being minimised or hidden pauses the
    // game (ks::Application::Pause) and regaining focus or being restored
    // is the player's return (ks::Application::Return), except offscreen. While minimised it
    // waits up to a tenth of a second for an event first.
    bool PollEvents(InputSystem& input);
    void Swap();
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen; }

private:
    struct Handles;
    explicit SdlWindow(std::unique_ptr<Handles> handles);
    glm::vec2 ToPixels(int x, int y) const;

    std::unique_ptr<Handles> handles;
    bool fullscreen = false;
    bool offscreen = false;
};

}  // namespace ks
