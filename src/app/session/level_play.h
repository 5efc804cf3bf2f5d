// LevelPlay: the shipped game played headless from "Loading" at one level,
// with the progress a player brings to it, in a preference store of its own
// that keeps nothing: what the tools that measure or picture the levels
// (the survey, the level sheet) play. A saved bicycle starts the level on
// its runner stage, as a retry does. Whatever draws the frames, and a bot
// if one plays, the caller adds.
//
//     app::LevelPlay play({.level = 3, .progress = path[2]});
//     ks::NullRenderBackend backend;
//     ks::SceneRenderer renderer(play.engine, backend);
//     for (int i = 0; i < 60; ++i) { play.engine.Step(); }
#pragma once

#include <string>

#include "game/level_checks.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/storage/preference_store.h"

namespace app
{

struct LevelStart
{
    int level = 1;
    LevelChecks::Progress progress;
    std::string savedBicycle = {};  // empty: the level starts on its thief stage
};

// The store the play writes its progress to, current from before the
// engine is made until after it is gone (the engine's last callbacks may
// still save).
class CurrentProgress
{
public:
    explicit CurrentProgress(const LevelStart& start);
    ~CurrentProgress();
    CurrentProgress(const CurrentProgress&) = delete;
    CurrentProgress& operator=(const CurrentProgress&) = delete;

    ks::PreferenceStore store;
};

struct LevelPlay
{
    explicit LevelPlay(const LevelStart& start);

    CurrentProgress progress;
    ks::Engine engine;
    ks::InputSystem input;
    ks::InputFrameStep step{engine, input};
};

}  // namespace app
