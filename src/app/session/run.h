// Running the binary: in a window (play), offscreen for a screenshot, or
// headless with no window at all for logic runs.
#pragma once

#include "app/session/command_line.h"

namespace app
{

// The process exit code.
int Run(const Options& options);

}  // namespace app
