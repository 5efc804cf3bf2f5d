// WebCanvas: the browser build's window. A WebGL 2 context on the page's
// canvas (which the GLES 3 renderer draws through as it is), sized to the
// viewport in device pixels, and the one place the page's events become
// input.
//
// - Size: the canvas's CSS size times the device pixel ratio, scaled down as
//   a whole when that is more than MAX_PIXELS, so a high-density phone keeps
//   its frame rate; checked every frame, so resizes and orientation changes
//   lay the interface out again at the next frame.
// - Touch: the first finger down is the primary pointer; later fingers are
//   ignored until it lifts; a touch the browser cancels lifts it too. The
//   mouse (left button) is the pointer on desktop browsers, the keyboard the
//   same keys as the desktop build.
// - A hidden page or a window without focus is Paused(): the frame loop
//   steps nothing then, and held input is released. As on the desktop, the
//   game is told (ks::Application::Pause, so its pause screen shows) and a
//   page shown again is the player's return (ks::Application::Return).
// - A lost WebGL context is reported by ContextLost(); the browser is asked
//   to restore it, and ContextRestored() (true once) says when the renderer
//   must be built again.
//
// Events arrive between animation frames and are handed to the input system
// as they come, as the desktop window hands over its polled events.
//
//     std::string error;
//     auto canvas = ks::WebCanvas::Create("#canvas", input, error);
//     if (!canvas) { ... error ... }
//     ks::Screen::SetSize(canvas->Fit());   // every frame, before Step
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/input/input_system.h"

namespace ks
{

class WebCanvas
{
public:
    // A 390x844 phone at three device pixels per CSS pixel draws 1.3 million
    // pixels instead of 3 million.
    static constexpr double MAX_PIXELS = 1.3e6;

    // Null, with the reason in error, when the page has no WebGL 2.
    static std::unique_ptr<WebCanvas> Create(const std::string& selector, InputSystem& input,
                                             std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Sizes the drawing buffer to the canvas as it is laid out now and
    // returns its size in pixels.
    glm::ivec2 Fit();
    glm::ivec2 DrawableSize() const { return drawable; }

    bool Paused() const { return hidden || unfocused; }
    bool ContextLost() const { return contextLost; }
    // True once after the browser gave the context back.
    bool ContextRestored();

private:
    WebCanvas(std::string selector, InputSystem& input);
    void Listen();
    void Forget();
    void Lift();
    glm::vec2 ToPixels(double cssX, double cssY) const;
    void SetPaused(bool nowHidden, bool nowUnfocused);

    friend struct WebCanvasEvents;

    std::string selector;
    InputSystem& input;
    int context = 0;
    glm::ivec2 drawable{1, 1};
    glm::dvec2 cssSize{1.0, 1.0};
    long primaryTouch = -1;  // the identifier of the finger that is the pointer
    bool mouseDown = false;
    bool hidden = false;
    bool unfocused = false;
    bool contextLost = false;
    bool restored = false;
};

}  // namespace ks
