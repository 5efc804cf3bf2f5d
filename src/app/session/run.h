// Running the binary: in a window (play), offscreen for a screenshot, or
// headless with no window at all for logic runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/session/command_line.h"

namespace app
{

// The process exit code.
int Run(const Options& options);

// Every fault --validate reports for the assets directory: each file loaded
// on its own (ks::ValidateAssets), then the game's own checks. Leaves the
// resource store pointing at assets.
std::vector<std::string> ValidateGame(const std::filesystem::path& assets);

}  // namespace app
