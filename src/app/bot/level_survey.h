// The level survey: measures the difficulty curve of the shipped catalogue
// for docs/levels.md (`kickstand --survey` prints it as a table). For each
// level, from the progress of a player who took the lowest-level bicycle of
// every level before it:
// - the share of the walkable street that some vision cone covers, sampled
//   every quarter second over the level's longest patrol round with the
//   thief standing at his start (a cell is walkable where a thief-sized
//   sphere touches no cover; covered where a cone reaches it as detection
//   does: within the view radius and opening, or the peripheral radius, with
//   no cover in between);
// - the game seconds the bot takes in each stage, playing the level once.
// The counts (policemen, bicycles, traps of each kind, coins, track length)
// are read from the scenes by the level checks.
#pragma once

#include <string>
#include <vector>

namespace app
{

struct LevelSurvey
{
    int level = 0;
    float coneCover = 0.0f;  // 0..1
    double thiefSeconds = 0.0;
    double runnerSeconds = 0.0;
    bool won = false;
};

std::vector<LevelSurvey> SurveyLevels();

// The survey with the counts as a Markdown table, one row per level.
std::string SurveyTable(const std::vector<LevelSurvey>& survey);

}  // namespace app
