// The actors demo (`kickstand --demo actors`): a street of sight-blocking
// blocks, a policeman patrolling with his vision cone and the thief on the
// joystick (WASD or the arrow keys on a desktop). Walking into the cone
// reddens and narrows it, and the policeman stops and turns to the thief;
// leaving it calms him and he walks on. The scene is authored data,
// assets/scenes/actors_demo.scene; the component here stands in for the
// stage's catch routine, raising and lowering anger from the cone reports.
#pragma once

#include "platform/engine/engine.h"

namespace app
{

inline constexpr const char* ACTORS_DEMO_SCENE = "scenes/actors_demo.scene";

// Loads the demo scene into the engine (it is in place two frames later).
void LoadActorsDemo(ks::Engine& engine);

}  // namespace app
