// Analytics: the game's level reports to the event-analytics SDK, the only
// two the game sends. Each carries the player's progress counters too: the
// failed attempts in a row ("lose_streak") and the number of the level start
// the attempt was ("level_count", 1 for the first level the player started).
//
//     Analytics::SendLevelStart(PlayerData::Instance().CurrentLevel(), {.LoseStreak = 2, .LevelCount = 9});
//     Analytics::SendLevelFinish(level, true, progress);   // won, score 0
#pragma once

class Analytics
{
public:
    struct Progress
    {
        int LoseStreak = 0;
        int LevelCount = 0;
    };

    // The level-start report, the level number as decimal text.
    static void SendLevelStart(int level_number, const Progress& progress);
    // The level-finish report: the completion flag, a score of 0 and the
    // level number as decimal text.
    static void SendLevelFinish(int level_number, bool win, const Progress& progress);
};
