// kickstand in the browser: the page (web/index.html) starts this once the
// game's data has downloaded, with the page's URL parameters as the desktop
// flags (?autoplay=1&level=3&dev=1 is `--autoplay --level 3 --dev`).
//
// The frame loop runs on the browser's animation frames: one engine step a
// frame on the real clock (the engine clamps long frames), none while the
// page is hidden or has lost focus. With ?headless=1 the engine runs at its
// fixed step instead, as many steps as fit in most of a frame's time, and
// draws a few times a second: the browser tests play whole levels that way.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/session/audio_output.h"
#include "app/session/command_line.h"
#include "app/session/session.h"
#include "app/web/page_facts.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/web/browser_storage.h"
#include "platform/backends/web/page_vibration.h"
#include "platform/backends/web/web_canvas.h"
#include "platform/engine/application.h"
#include "platform/rendering.h"
#include "platform/storage/preference_store.h"

namespace
{

// The page's file system: the packed data sits at its build-time paths, the
// progress in a folder of its own.
const std::filesystem::path DATA_DIRECTORY = "/kickstand";
// ?headless=1: fixed steps are taken for about this long in one animation
// frame, and the canvas is drawn at most this often. Software WebGL can take
// longer than a frame to draw one; drawing every frame would hold the steps
// to the drawing's pace.
constexpr double HEADLESS_STEPS_MS = 12.0;
constexpr double HEADLESS_DRAW_MS = 250.0;

// Hands frames to the GL renderer only when they are to be drawn: not while
// the context is lost, and only the last of a frame's fixed steps.
class GatedBackend final : public ks::RenderBackend
{
public:
    ks::gl::GlRenderer* target = nullptr;
    bool draw = true;

    void Render(const ks::RenderFrame& frame) override
    {
        if (draw && target != nullptr)
        {
            target->Render(frame);
        }
    }
    ks::RenderStats LastStats() const override
    {
        return target != nullptr ? target->LastStats() : ks::RenderStats{};
    }
    std::optional<ks::PixelImage> ReadPixels() override
    {
        return target != nullptr ? target->ReadPixels() : std::nullopt;
    }
};

struct Page
{
    app::Options options;
    std::unique_ptr<ks::PreferenceStore> store;
    std::unique_ptr<ks::WebCanvas> canvas;
    std::unique_ptr<ks::gl::GlRenderer> gl;
    GatedBackend backend;
    // The browser's OpenAL, or nothing where the page has no audio.
    std::unique_ptr<ks::AudioBackend> sound;
    ks::PageVibration vibration;
    std::unique_ptr<app::Session> session;
    double lastFrameMs = -1.0;
    double lastDrawMs = -1.0e9;
    bool firstFrameShown = false;
    bool lostReported = false;
};

Page* page = nullptr;

// The page's status line (over the canvas); empty hides it.
// clang-format off
EM_JS(void, ks_page_status, (const char* text), {
    if (Module["kickstandStatus"])
    {
        Module["kickstandStatus"](UTF8ToString(text));
    }
});
// clang-format on

// clang-format off
EM_JS(void, ks_page_first_frame, (), {
    if (Module["kickstandFirstFrame"])
    {
        Module["kickstandFirstFrame"]();
    }
});
// clang-format on

bool BuildRenderer()
{
    page->gl = std::make_unique<ks::gl::GlRenderer>(ks::gl::GlRendererDesc{});
    page->backend.target = page->gl.get();
    return page->gl->Valid();
}

// One engine step (fixed, or frameSeconds of the real clock), the store's
// writes of it, and the platform's back action for Escape, as on the desktop.
void StepOnce(std::optional<float> frameSeconds)
{
    ks::Engine& engine = page->session->engine;
    frameSeconds ? engine.Step(*frameSeconds) : engine.Step();
    page->store->EndFrame();
    if (page->session->input.KeyPressedThisFrame(ks::Key::Escape))
    {
        // The first opens the pause screen; a page cannot quit, so a second
        // one leaves it up.
        ks::Application::Back();
    }
}

void StepFrame(double nowMs)
{
    if (page->options.headless)
    {
        const double start = emscripten_get_now();
        page->backend.draw = false;
        do
        {
            StepOnce(std::nullopt);
        } while (emscripten_get_now() - start < HEADLESS_STEPS_MS);
        page->backend.draw = true;
        if (nowMs - page->lastDrawMs >= HEADLESS_DRAW_MS)
        {
            page->lastDrawMs = nowMs;
            StepOnce(std::nullopt);
        }
    }
    else
    {
        // The first frame after a pause steps one fixed frame: the time the
        // page was away is not game time.
        const double frameMs =
            page->lastFrameMs < 0.0
                ? static_cast<double>(page->session->engine.FixedDeltaTime()) * 1000.0
                : nowMs - page->lastFrameMs;
        StepOnce(static_cast<float>(frameMs / 1000.0));
    }
    page->lastFrameMs = nowMs;
}

EM_BOOL Frame(double nowMs, void*)
{
    ks::WebCanvas& canvas = *page->canvas;
    if (canvas.ContextLost())
    {
        if (!page->lostReported)
        {
            page->lostReported = true;
            ks_page_status("The graphics were lost; waiting for the browser to restore them.");
        }
        page->lastFrameMs = -1.0;
        return EM_TRUE;
    }
    if (canvas.ContextRestored())
    {
        page->lostReported = false;
        if (!BuildRenderer())
        {
            ks_page_status("The graphics could not be restored; reload the page to play on.");
            return EM_FALSE;
        }
        ks_page_status("");
    }
    ks::Screen::SetSize(canvas.Fit());
    if (canvas.Paused())
    {
        page->lastFrameMs = -1.0;
        return EM_TRUE;
    }
    StepFrame(nowMs);
    if (!page->firstFrameShown)
    {
        page->firstFrameShown = true;
        ks_page_first_frame();
    }
    return EM_TRUE;
}

}  // namespace

// What window.kickstand reads (see page_facts.h); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kickstand_facts()
{
    static std::string facts;
    facts = page != nullptr && page->session
                ? app::PageFacts(page->session->engine, page->session->bot.get(),
                                 page->canvas->Paused(), page->canvas->DrawableSize())
                : std::string("null");
    return facts.c_str();
}

int main(int argc, char** argv)
{
    // The page's game lives as long as the page: never destroyed.
    page = new Page;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, page->options, error))
    {
        ks_page_status(("This link's settings are wrong: " + error).c_str());
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return 2;
    }
    // Level reports go to the console: the file the report SDK appends to
    // is the console's stream.
    std::error_code ignored;
    std::filesystem::create_directories(DATA_DIRECTORY, ignored);
    std::filesystem::create_symlink("/dev/stdout", DATA_DIRECTORY / ks::ReportAnalytics::FILE_NAME,
                                    ignored);
    ks::RestoreFromBrowserStorage(DATA_DIRECTORY / ks::PreferenceStore::FILE_NAME);
    page->store = std::make_unique<ks::PreferenceStore>(DATA_DIRECTORY, ks::WriteToBrowserStorage);
    ks::PreferenceStore::SetCurrent(page->store.get());
    app::PrepareRun(page->options, DATA_DIRECTORY);
    // A page is closed by the browser, never by the game: the pause screen
    // offers no quit.
    ks::Application::SetCanQuit(false);

    // The session (and the input the canvas feeds) first: the renderer it
    // draws through is set once the canvas has its context.
    page->sound = app::OpenAudioOutput(page->options, !page->options.headless, error);
    if (!page->sound)
    {
        ks_page_status(("This link's settings are wrong: " + error).c_str());
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return 2;
    }
    page->session = std::make_unique<app::Session>(page->options, page->backend, *page->sound, -1);
    page->canvas = ks::WebCanvas::Create("#canvas", page->session->input, error);
    if (!page->canvas)
    {
        ks_page_status(("Kickstand needs WebGL 2, and " + error + ".").c_str());
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return 1;
    }
    ks::Screen::SetSize(page->canvas->Fit());
    if (!BuildRenderer())
    {
        ks_page_status("The renderer could not be built; the console says why.");
        return 1;
    }
    emscripten_request_animation_frame_loop(Frame, nullptr);
    // main ends here but the runtime stays: the frames go on.
    emscripten_exit_with_live_runtime();
    return 0;
}
