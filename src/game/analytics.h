// Analytics: the game's level reports to the event-analytics SDK, the only
// two the game sends.
//
//     Analytics::SendLevelStart(PlayerData::Instance().CurrentLevel());
//     Analytics::SendLevelFinish(level, true);   // won, score 0
#pragma once

class Analytics
{
public:
    // The level-start report, the level number as decimal text.
    static void SendLevelStart(int level_number);
    // The level-finish report: the completion flag, a score of 0 and the
    // level number as decimal text.
    static void SendLevelFinish(int level_number, bool win);
};
