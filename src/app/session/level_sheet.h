// The level sheet: every level of the catalogue rendered headless in both
// stages, shrunk and laid out on one PNG to review the whole game at a
// glance (`kickstand --level-sheet FILE`, `tools/level-sheet`). Each level
// is played from the progress of a player who took the lowest-level bicycle
// of every level before it: the thief stage a moment after it starts, the
// runner stage a few seconds into the ride (started directly, as a retry
// starts it). The game's own interface labels each picture ("HEIST 3").
#pragma once

#include <string>

namespace app
{

// Writes the sheet to path; 0 when written, 1 with a line on the error
// stream when the window, the renderer or the file could not be had.
int WriteLevelSheet(const std::string& path);

}  // namespace app
