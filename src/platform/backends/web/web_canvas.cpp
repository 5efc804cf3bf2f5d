/*
 * Turns one canvas's touch, mouse, keyboard, visibility, focus and context events into InputSystem
 * calls and pause state. Create makes the WebGL 2 context, then Listen registers the callbacks
 * with the object's address as their user data, and Forget removes them before the object dies.
 * Touch and mouse share one pointer through primaryTouch and mouseDown, so they cannot both hold
 * it. Fit records the drawing buffer and CSS sizes that ToPixels needs to place an event. Going
 * hidden, losing focus or losing the context drops held input through Lift.
 */
#include "platform/backends/web/web_canvas.h"

#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/engine/application.h"

namespace ks
{

namespace
{

// Searches the table for the exact code. A key that is not listed gives nullopt, which the Key
// callback takes as a sign to leave the event to the browser.
std::optional<Key> KeyOf(std::string_view code)
{
    // By the key's place on the keyboard (event.code), so WASD stays where it
    // is on every layout, as the desktop build's scancodes do.
    static constexpr struct
    {
        std::string_view code;
        Key key;
    } KEYS[] = {
        {"KeyW", Key::W},         {"KeyA", Key::A},           {"KeyS", Key::S},
        {"KeyD", Key::D},         {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"Escape", Key::Escape},
        {"Space", Key::Space},    {"KeyC", Key::C},           {"KeyX", Key::X},
    };
    for (const auto& entry : KEYS)
    {
        if (entry.code == code)
        {
            return entry.key;
        }
    }
    return std::nullopt;
}

}  // namespace

// The html5 API's callbacks, which reach the canvas's private state.
struct WebCanvasEvents
{
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data)
    {
        auto& canvas = *static_cast<WebCanvas*>(data);
        for (int i = 0; i < event->numTouches; ++i)
        {
            const EmscriptenTouchPoint& touch = event->touches[i];
            // The list also carries fingers this event is not about. Without the skip, a second
            // finger's touchend could lift the primary finger while it is still down.
            if (!touch.isChanged)
            {
                continue;
            }
            const glm::vec2 at = canvas.ToPixels(static_cast<double>(touch.clientX),
                                                 static_cast<double>(touch.clientY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            {
                // A negative primaryTouch means no finger holds the pointer. A held mouse button
                // keeps a finger from taking it too.
                if (canvas.primaryTouch < 0 && !canvas.mouseDown)
                {
                    canvas.primaryTouch = touch.identifier;
                    // A touch has no hover before it, so the pointer is first moved to where the
                    // finger landed and then pressed there.
                    canvas.input.PointerMove(at);
                    canvas.input.PointerDown(at);
                }
            }
            else if (touch.identifier == canvas.primaryTouch)
            {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
                {
                    canvas.input.PointerMove(at);
                }
                else
                {
                    // Ended, or cancelled by the browser (a system gesture,
                    // an incoming call): either way the finger is gone.
                    canvas.input.PointerUp(at);
                    // A finger that is still down does not inherit the pointer: only a new
                    // touchstart can claim it.
                    canvas.primaryTouch = -1;
                }
            }
        }
        // Handled here: no scrolling, zooming or emulated mouse events. A
        // cancel cannot be refused, and the browser logs an error when a page
        // tries.
        return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* data)
    {
        auto& canvas = *static_cast<WebCanvas*>(data);
        // While a finger holds the pointer the mouse may neither move nor release it.
        if (canvas.primaryTouch >= 0)
        {
            return EM_FALSE;
        }
        const glm::vec2 at = canvas.ToPixels(static_cast<double>(event->clientX),
                                             static_cast<double>(event->clientY));
        switch (type)
        {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                if (event->button != 0)
                {
                    return EM_FALSE;
                }
                canvas.mouseDown = true;
                canvas.input.PointerMove(at);
                canvas.input.PointerDown(at);
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                // The release is heard from the whole window, so it may belong to a press that
                // began off the canvas or that Lift has already let go. Checking mouseDown keeps
                // PointerUp paired with a PointerDown.
                if (event->button != 0 || !canvas.mouseDown)
                {
                    return EM_FALSE;
                }
                canvas.mouseDown = false;
                canvas.input.PointerUp(at);
                return EM_TRUE;
            default:
                // Moves are passed on with or without a button held, and the browser's own
                // handling is left alone.
                canvas.input.PointerMove(at);
                return EM_FALSE;
        }
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void* data)
    {
        auto& canvas = *static_cast<WebCanvas*>(data);
        // The enum needs its ks:: here because this function, also called Key, hides it inside the
        // struct.
        const std::optional<ks::Key> key = KeyOf(event->code);
        if (!key)
        {
            return EM_FALSE;  // the browser's own keys (reload, F11, ...) keep working
        }
        // Auto-repeat is swallowed, so holding a key gives one KeyDown, yet the event still counts
        // as handled below.
        if (!event->repeat)
        {
            if (type == EMSCRIPTEN_EVENT_KEYDOWN)
            {
                canvas.input.KeyDown(*key);
            }
            else
            {
                canvas.input.KeyUp(*key);
            }
        }
        return EM_TRUE;  // arrows and space would scroll the page
    }

    // Hiding keeps the unfocused flag as it was, while showing clears it. If both flags were set,
    // the showing event calls SetPaused(false, false), so the pause condition ends without waiting
    // for a focus event.
    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data)
    {
        auto& canvas = *static_cast<WebCanvas*>(data);
        // A page shown again plays on, even before its window has focus.
        canvas.SetPaused(event->hidden != 0, event->hidden != 0 && canvas.unfocused);
        return EM_FALSE;
    }

    // Changes only the focus half of the pause state; a focus event on a page that is still hidden
    // leaves it paused.
    static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* data)
    {
        auto& canvas = *static_cast<WebCanvas*>(data);
        canvas.SetPaused(canvas.hidden, type == EMSCRIPTEN_EVENT_BLUR);
        return EM_FALSE;
    }

    static EM_BOOL Context(int type, const void*, void* data)
    {
        auto& canvas = *static_cast<WebCanvas*>(data);
        if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST)
        {
            // Held input is dropped, but the pause flags stay as they are: a caller learns of the
            // loss from ContextLost().
            canvas.contextLost = true;
            canvas.Lift();
            // Handled: this asks the browser to give the context back.
            return EM_TRUE;
        }
        canvas.contextLost = false;
        // Stays set until ContextRestored() reads it, since this callback runs outside the frame
        // loop.
        canvas.restored = true;
        return EM_FALSE;
    }
};

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector, InputSystem& input,
                                             std::string& error)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws into its own multisampled targets and copies the
    // result to the canvas: the canvas itself needs neither.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attributes);
    // A failed creation gives zero or a negative code. No callback is registered yet, so there is
    // nothing to undo.
    if (context <= 0)
    {
        error = "this browser offers no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    // The constructor is private, which rules out make_unique. The object lives on the heap and
    // cannot be copied, so the address Listen hands to the browser stays valid until the
    // destructor.
    auto canvas = std::unique_ptr<WebCanvas>(new WebCanvas(selector, input));
    canvas->context = static_cast<int>(context);
    canvas->Listen();
    // Replaces the initial 1x1 size, so DrawableSize() is already right when Create returns.
    canvas->Fit();
    return canvas;
}

// The input system is kept by reference and used from the callbacks, so it must outlive the
// canvas.
WebCanvas::WebCanvas(std::string canvasSelector, InputSystem& inputSystem)
    : selector(std::move(canvasSelector)), input(inputSystem)
{
}

WebCanvas::~WebCanvas()
{
    // The callbacks hold a raw pointer to this object, so they go first; destroying the context
    // can then no longer reach it through them.
    Forget();
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
}

void WebCanvas::Listen()
{
    const char* target = selector.c_str();
    emscripten_set_touchstart_callback(target, this, EM_FALSE, WebCanvasEvents::Touch);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, WebCanvasEvents::Touch);
    emscripten_set_touchend_callback(target, this, EM_FALSE, WebCanvasEvents::Touch);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, WebCanvasEvents::Touch);
    // Presses count only on the canvas itself, unlike the moves and releases below.
    emscripten_set_mousedown_callback(target, this, EM_FALSE, WebCanvasEvents::Mouse);
    // Moves and the release are followed on the whole window, so a drag that
    // leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                      WebCanvasEvents::Mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                    WebCanvasEvents::Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                    WebCanvasEvents::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                  WebCanvasEvents::Key);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, WebCanvasEvents::Visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                 WebCanvasEvents::Focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                  WebCanvasEvents::Focus);
    emscripten_set_webglcontextlost_callback(target, this, EM_FALSE, WebCanvasEvents::Context);
    emscripten_set_webglcontextrestored_callback(target, this, EM_FALSE, WebCanvasEvents::Context);
    // The visibility event reports changes only, so a page opened in a background tab has to be
    // asked for its state once. The flag is set directly, without going through SetPaused.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
    {
        hidden = visibility.hidden != 0;
    }
}

// A null callback removes the handler for that target and event. The calls mirror Listen one for
// one: an event added there must be removed here on the same target, or it would fire with a
// dangling pointer.
void WebCanvas::Forget()
{
    const char* target = selector.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(target, nullptr, EM_FALSE, nullptr);
}

glm::ivec2 WebCanvas::Fit()
{
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(selector.c_str(), &width, &height);
    // At least 1 on each axis, because ToPixels divides by this size and a collapsed canvas
    // measures zero.
    cssSize = {std::max(width, 1.0), std::max(height, 1.0)};
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
    double scale = ratio;
    const double pixels = cssSize.x * cssSize.y * ratio * ratio;
    if (pixels > MAX_PIXELS)
    {
        // The scale applies to both axes, so the area shrinks with its square; hence the root. For
        // 390x844 at ratio 3, pixels is 2,962,440, the scale drops from 3 to about 1.987, and the
        // buffer becomes 775x1677, just under the limit.
        scale *= std::sqrt(MAX_PIXELS / pixels);
    }
    const glm::ivec2 size{std::max(static_cast<int>(std::lround(cssSize.x * scale)), 1),
                          std::max(static_cast<int>(std::lround(cssSize.y * scale)), 1)};
    // Setting a canvas's size clears it and reallocates its buffer even when the numbers are the
    // same, so an unchanged size is left alone on this per-frame path.
    if (size != drawable)
    {
        emscripten_set_canvas_element_size(selector.c_str(), size.x, size.y);
        drawable = size;
    }
    return drawable;
}

bool WebCanvas::ContextRestored()
{
    const bool was = restored;
    restored = false;
    // The handle is made current again before the caller hears of the restoration, so it can
    // create GL objects straight away.
    if (was)
    {
        emscripten_webgl_make_context_current(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
    }
    return was;
}

glm::vec2 WebCanvas::ToPixels(double cssX, double cssY) const
{
    // CSS pixels from the top-left (the canvas fills the page from its
    // corner); the game wants drawing-buffer pixels from the bottom-left.
    const glm::dvec2 k = glm::dvec2(drawable) / cssSize;
    // The added half aims at the middle of the CSS pixel. With a 400x800 canvas and an 800x1600
    // buffer, k is 2, so CSS (10, 20) becomes (21, 1559) and the top-left corner (0, 0) becomes
    // (1, 1599).
    return {static_cast<float>((cssX + 0.5) * k.x),
            static_cast<float>(static_cast<double>(drawable.y) - (cssY + 0.5) * k.y)};
}

void WebCanvas::SetPaused(bool nowHidden, bool nowUnfocused)
{
    // Only a change of the combined state is reported. A blur followed by hiding the page pauses
    // once, and the return is reported when both flags are clear.
    const bool was = Paused();
    hidden = nowHidden;
    unfocused = nowUnfocused;
    // As the desktop window does: the player is away, so game time stops
    // and the pause screen waits for him; coming back leaves it up.
    if (Paused() && !was)
    {
        // Input is let go before the game is told to pause, so no press is still held when
        // Application::Pause runs.
        Lift();
        Application::Pause();
    }
    else if (was && !Paused())
    {
        Application::Return();
    }
}

// With both markers cleared, later move or end events from the old finger match nothing, and a
// late mouse release is ignored. A finger that stayed down must lift and touch again to become the
// pointer.
void WebCanvas::Lift()
{
    // A finger or button held when the page went away is not held on return.
    primaryTouch = -1;
    mouseDown = false;
    input.ReleaseAll();
}

}  // namespace ks
