/*
 * Passes the level number to the reporting SDK as text, with a fixed score of 0.
 */
#include "game/analytics.h"

#include <string>

#include "platform/analytics.h"

void Analytics::SendLevelStart(int level_number)
{
    ks::ReportAnalytics::ReportLevelStart(std::to_string(level_number));
}

void Analytics::SendLevelFinish(int level_number, bool win)
{
    ks::ReportAnalytics::ReportLevelFinish(std::to_string(level_number), win, 0);
}
