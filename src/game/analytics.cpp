/*
 * Turns a level's start and finish into calls to the report SDK, with the level number as text and
 * the progress counters as named properties.
 */
#include "game/analytics.h"

#include <string>

#include "platform/analytics.h"

namespace
{

// Both reports take their properties from here, which keeps the key names the same in the two.
ks::ReportAnalytics::Properties PropertiesOf(const Analytics::Progress& progress)
{
    return {{"lose_streak", progress.LoseStreak}, {"level_count", progress.LevelCount}};
}

}  // namespace

void Analytics::SendLevelStart(int level_number, const Progress& progress)
{
    ks::ReportAnalytics::ReportLevelStart(std::to_string(level_number), PropertiesOf(progress));
}

void Analytics::SendLevelFinish(int level_number, bool win, const Progress& progress)
{
    ks::ReportAnalytics::ReportLevelFinish(std::to_string(level_number), win, 0,
                                           PropertiesOf(progress));
}
