/*
 * Runs the render test scene in one of two ways: without a window on a null backend, or through
 * SDL and OpenGL on screen or offscreen for a screenshot. Run opens the preference store, makes it
 * current, picks the way and passes on its exit code. Both loops step the engine and then end the
 * store's frame.
 */
#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/test_scene.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/preference_store.h"

namespace app
{

namespace
{

// Screenshots without --frames: enough frames for everything that settles in
// its first frames (starts, the first layout) to have done so.
constexpr int DEFAULT_SCREENSHOT_FRAMES = 3;

int RunHeadless(const Options& options, ks::PreferenceStore& store)
{
    ks::Engine engine;
    ks::InputSystem input;
    ks::InputFrameStep inputStep(engine, input);
    ks::NullRenderBackend backend;
    ks::SceneRenderer renderer(engine, backend);
    BuildRenderTestScene();
    // One frame by default; --frames 0 builds the scene and steps nothing.
    const int frames = options.frames >= 0 ? options.frames : 1;
    for (int i = 0; i < frames; ++i)
    {
        engine.Step();
        store.EndFrame();
    }
    return 0;
}

int RunRendered(const Options& options, ks::PreferenceStore& store)
{
    const bool offscreen = !options.screenshot.empty();
    std::string error;
    // Created before the renderer, which needs its GL context, and destroyed after it, as locals
    // go in reverse order.
    auto window = ks::SdlWindow::Create({.offscreen = offscreen, .vsync = !offscreen}, error);
    if (!window)
    {
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return 1;
    }
    ks::gl::GlRenderer gl;
    if (!gl.Valid())
    {
        std::fputs("kickstand: the renderer could not be built (see the errors above)\n", stderr);
        return 1;
    }
    ks::Engine engine;
    ks::InputSystem input;
    ks::InputFrameStep inputStep(engine, input);
    ks::SceneRenderer renderer(engine, gl);
    // Set before the scene is built, so nothing in it starts with an unknown screen size.
    ks::Screen::SetSize(window->DrawableSize());
    BuildRenderTestScene();

    // An explicit count wins, even 0. Otherwise a screenshot takes 3 frames, and -1 lets a window
    // run until it is closed or Escape is held.
    const int frames =
        options.frames >= 0 ? options.frames : (offscreen ? DEFAULT_SCREENSHOT_FRAMES : -1);
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frames < 0 || frame < frames; ++frame)
    {
        if (!window->PollEvents(input) || input.KeyHeld(ks::Key::Escape))
        {
            break;
        }
        // Repeated each frame to follow a resized window.
        ks::Screen::SetSize(window->DrawableSize());
        if (offscreen)
        {
            // Takes no measured time, so the picture does not depend on the machine's speed.
            engine.Step();
        }
        else
        {
            // Play follows the real clock; the engine clamps long frames.
            const auto now = std::chrono::steady_clock::now();
            engine.Step(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        store.EndFrame();
        window->Swap();
    }
    if (offscreen)
    {
        const std::optional<ks::PixelImage> image = gl.ReadPixels();
        // Failing to read the pixels or to write the file both end in exit code 1.
        if (!image || !ks::gl::WritePng(options.screenshot, *image))
        {
            std::fprintf(stderr, "kickstand: could not write %s\n", options.screenshot.c_str());
            return 1;
        }
        const ks::RenderStats stats = gl.LastStats();
        std::printf("kickstand: wrote %s (%dx%d, %d draw calls)\n", options.screenshot.c_str(),
                    image->width, image->height, stats.drawCalls);
    }
    return 0;
}

}  // namespace

int Run(const Options& options)
{
    // Progress lives in the preference store; leaving by any path below
    // flushes it (the store's destructor waits for the last write).
    ks::PreferenceStore store(options.dataDir.empty() ? ks::DefaultDataDirectory()
                                                      : std::filesystem::path(options.dataDir));
    ks::PreferenceStore::SetCurrent(&store);
    // A screenshot overrides --headless, because the null backend has no pixels to save.
    const int code = options.headless && options.screenshot.empty() ? RunHeadless(options, store)
                                                                    : RunRendered(options, store);
    store.Flush();
    // Cleared before the store is destroyed, so the current pointer is not left dangling.
    ks::PreferenceStore::SetCurrent(nullptr);
    return code;
}

}  // namespace app
