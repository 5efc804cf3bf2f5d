/*
 * Builds the window first and the GL renderer second, giving up at the first that fails.
 */
#include "app/session/render_window.h"

#include <cstdio>
#include <string>

#include "platform/rendering/screen.h"

namespace app
{

std::optional<RenderWindow> OpenRenderWindow(const ks::WindowDesc& desc)
{
    std::string error;
    RenderWindow drawn;
    drawn.window = ks::SdlWindow::Create(desc, error);
    if (!drawn.window)
    {
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return std::nullopt;
    }
    // Needs the window's GL context, so it comes second; if it is not valid, returning destroys
    // drawn's members in reverse order, renderer before window.
    drawn.gl = std::make_unique<ks::gl::GlRenderer>();
    if (!drawn.gl->Valid())
    {
        std::fputs("kickstand: the renderer could not be built (see the errors above)\n", stderr);
        return std::nullopt;
    }
    ks::Screen::SetSize(drawn.window->DrawableSize());
    return drawn;
}

}  // namespace app
