// RenderWindow: a window (or an offscreen surface) and the GL renderer that
// draws into it, for every run that shows or shoots frames. Opening it sets
// the screen to the window's drawable size.
//
//     const auto drawn = app::OpenRenderWindow({.offscreen = true, .vsync = false});
//     if (!drawn) { return 1; }  // the reason is on the error stream
//     drawn->window->Swap();
//     drawn->gl->ReadPixels();
#pragma once

#include <memory>
#include <optional>

#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"

namespace app
{

struct RenderWindow
{
    // The renderer goes before the window whose GL context it draws with.
    std::unique_ptr<ks::SdlWindow> window;
    std::unique_ptr<ks::gl::GlRenderer> gl;
};

// None, with a "kickstand: ..." line on the error stream, when the window or
// the renderer cannot be had.
std::optional<RenderWindow> OpenRenderWindow(const ks::WindowDesc& desc);

}  // namespace app
