// The props demo (`kickstand --demo props`): every street prop of
// assets/templates/props/ and the figures, laid out in rows on a pavement
// under the market's morning sky, seen from a camera a little lower than the
// game's, to judge a prop's look without laying out a level. The scene is
// authored data, assets/scenes/props_demo.scene.
#pragma once

#include "platform/engine/engine.h"

namespace app
{

inline constexpr const char* PROPS_DEMO_SCENE = "scenes/props_demo.scene";

// Loads the demo scene into the engine (it is in place two frames later).
void LoadPropsDemo(ks::Engine& engine);

}  // namespace app
