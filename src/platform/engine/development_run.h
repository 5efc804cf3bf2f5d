// Whether this is a development run: `kickstand --dev` sets it at start-up.
// Development runs honour the debug settings (the level override, the debug
// overlay); a player's run never does.
//
//     ks::SetDevelopmentRun(options.dev);        // the app
//     if (ks::IsDevelopmentRun()) { ... }        // the game
#pragma once

namespace ks
{

bool IsDevelopmentRun();
void SetDevelopmentRun(bool value);

}  // namespace ks
