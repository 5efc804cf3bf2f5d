// Session: the engine, input, mixer and scene one run plays, the same for
// the desktop entry and the browser's; the backends (window or canvas,
// renderer, sound) and the frame loop are the entry's.
//
//     app::PrepareRun(options, dataDir);           // once the store is current
//     app::Session session(options, renderer, sound, frames);
//     for (;;) { session.engine.Step(frameTime); store.EndFrame(); ... }
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/game_bot.h"
#include "app/demos/actors_demo.h"
#include "app/demos/props_demo.h"
#include "app/demos/rewards_demo.h"
#include "app/demos/test_scene.h"
#include "app/session/command_line.h"
#include "game/game_data_check.h"
#include "game/game_root.h"
#include "game/level_builder.h"
#include "game/level_checks.h"
#include "game/player_data.h"
#include "game/skin_catalogue_check.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/development_run.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace app
{

struct Session
{
    ks::Engine engine;
    ks::AudioSystem audio;
    ks::InputSystem input;
    ks::ScriptedInput script{input};
    std::unique_ptr<ks::InputFrameStep> inputStep;
    std::unique_ptr<ks::SceneRenderer> renderer;
    std::unique_ptr<GameBot> bot;

    Session(const Options& options, ks::RenderBackend& backend, ks::AudioBackend& sound, int frames)
        : audio(engine, sound)
    {
        inputStep = std::make_unique<ks::InputFrameStep>(engine, input,
                                                         options.autoplay ? &script : nullptr);
        renderer = std::make_unique<ks::SceneRenderer>(engine, backend);
        if (options.demo == "rewards")
        {
            LoadRewardsDemo(engine);
            if (options.autoplay)
            {
                ScriptLootPresses(frames);
            }
        }
        else if (options.demo == "actors")
        {
            LoadActorsDemo(engine);
        }
        else if (options.demo == "props")
        {
            LoadPropsDemo(engine);
        }
        else if (options.demo == "render")
        {
            BuildRenderTestScene();
            if (options.autoplay)
            {
                ScriptCircling(frames);
            }
        }
        else
        {
            // The game: "Loading" holds the level loader, which adds the
            // shared "Main" and the level's scenes.
            ks::Resources::SetRoot(options.assetsDir.empty() ? KICKSTAND_ASSETS_DIR
                                                             : options.assetsDir);
            ks::SceneFiles::Install(engine.Scenes());
            LevelBuilder::ClearCurrentLevel();
            loading = engine.Scenes().LoadSceneAsync("Loading");
            if (options.autoplay)
            {
                bot = std::make_unique<GameBot>(engine, input);
            }
        }
    }

    // Why the game's level cannot start ("Loading" or one of the level's
    // scenes did not load, the catalogue is empty...); empty while it may
    // still start and for the demos.
    std::string StartFault() const
    {
        if (loading && loading->IsDone() && !loading->Succeeded())
        {
            return loading->Error();
        }
        return LevelBuilder::LoadFault();
    }

    std::optional<ks::SceneLoad> loading;

    // The bot of the test scene: a thumb on the joystick circling, the way a
    // player would, through the same input path as the mouse.
    void ScriptCircling(int frames)
    {
        const glm::vec2 base = glm::vec2(ks::Screen::Size()) * glm::vec2(0.5f, 0.18f);
        script.Press(1, base);
        const int last = frames < 0 ? 60 * 60 * 10 : frames;
        for (int f = 2; f <= last; ++f)
        {
            const float a = static_cast<float>(f) * 0.02f;
            script.Move(static_cast<std::uint64_t>(f),
                        base + glm::vec2(std::cos(a), std::sin(a)) * 60.0f);
        }
    }

    // The bot of the rewards demo: Space every four seconds from frame 20, so
    // a screenshot at frame 50 catches the first icons in flight and the
    // second press shows a level-up.
    void ScriptLootPresses(int frames)
    {
        const int last = frames < 0 ? 60 * 60 * 10 : frames;
        for (int f = 20; f <= last; f += 240)
        {
            script.HoldKey(ks::Key::Space, static_cast<std::uint64_t>(f),
                           static_cast<std::uint64_t>(f));
        }
    }
};

// The error lines a held-back game log (a tool's, whose own lines would be
// buried by the game's) took since the last call, written to the error
// stream as they came; the log is cleared.
void PassOnErrors(ks::LogCapture& gameLog);

// What the options change before the first frame: the stored level to start
// at, the development-run switches and where level reports are kept. Call it
// once the preference store is current.
void PrepareRun(const Options& options, const std::filesystem::path& dataDir);

}  // namespace app
