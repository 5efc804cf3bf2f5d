// The rewards demo (`kickstand --demo rewards`): a loot crate in a small
// street, a coin counter and an experience bar. Each press of Space (or a tap)
// flies coins and experience from the crate to their counters; the second
// press fills the first level and shows the level-up. The scene is authored
// data, assets/scenes/rewards_demo.scene; this file holds the component that
// drives it and the call that loads it.
#pragma once

#include "platform/engine/engine.h"

namespace app
{

inline constexpr const char* REWARDS_DEMO_SCENE = "scenes/rewards_demo.scene";

// Loads the demo scene into the engine (it is in place two frames later).
void LoadRewardsDemo(ks::Engine& engine);

}  // namespace app
