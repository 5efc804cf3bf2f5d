// The facts window.kickstand shows a test or a developer looking at a phone
// through its browser's developer tools: read-only, one JSON object.
//
//     {"state":"Thief","frame":812,"gameTime":13.5,"paused":false,
//      "hidden":false,"pauseScreen":null,
//      "canvas":[1170,2532],"clearColor":[48,77,120],
//      "progress":{"level":1,"coins":0,"characterLevel":1,"exp":0},
//      "thief":[0.5,0,-3.2],"bicycle":[4,0,12],
//      "bot":{"fingerDown":true,"finger":[195,300],"pathCells":14},
//      "audio":{"output":"OpenAL: Emscripten OpenAL","context":"running","voices":2,
//       "paused":false}}
//
// "clearColor" is the main camera's background (0..255), null without one;
// "state" is the game root's state ("Default" before the game is up);
// "paused" is the game's pause (its time stands), "hidden" the page's (hidden
// or without focus, nothing is stepped); "pauseScreen" is null unless the
// pause screen shows, then {"resume":[x,y]}, its Resume button's centre in
// canvas pixels from the top-left;
// "thief" is null outside the thief stage; "bicycle" is the one ridden in
// the runner stage, else the nearest one the thief may steal, else null;
// "bot" is null unless the page was opened with ?autoplay=1; "audio" is the
// mixer's output, the page's audio context ("suspended" until the player's
// first gesture, "none" when the mixer plays into nothing), the voices
// playing and whether the mixer holds them (the game paused).
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "app/bot/game_bot.h"
#include "platform/engine/engine.h"

namespace app
{

// bot: the autoplay bot, if it plays; its last decision is shown as "bot".
// hidden: the page is hidden or without focus.
std::string PageFacts(const ks::Engine& engine, const GameBot* bot, bool hidden, glm::ivec2 canvas);

}  // namespace app
