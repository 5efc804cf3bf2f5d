// The lines `kickstand --levels` prints for each attempt and at the end.
#include "app/bot/level_record.h"

#include <gtest/gtest.h>

namespace
{

using Attempt = app::LevelRecord::Attempt;
using Thief = app::LevelRecord::ThiefResult;
using Runner = app::LevelRecord::RunnerResult;

TEST(LevelRecordTest, EachAttemptIsOneLineWithTheStagesItReached)
{
    // Fields a case leaves out keep their defaults, and the wording depends on them: with no
    // runner result the line says "not reached", with no thief result "skipped (retry)". Seconds
    // are rounded to one decimal, not cut off: 10.44 gives 10.4, 25.06 gives 25.1 and 9.96 gives
    // 10.0.
    const std::pair<Attempt, const char*> cases[] = {
        {{.level = 1, .thief = Thief::Stole, .thiefSeconds = 10.44, .runner = Runner::GotAway,
          .runnerSeconds = 25.06, .coins = 17, .exp = 10},
         "level 1: thief stole in 10.4 s, runner got away in 25.1 s, coins 17, exp 10"},
        {{.level = 4, .thief = Thief::Arrested, .thiefSeconds = 8.0},
         "level 4: thief arrested in 8.0 s, runner not reached, coins 0, exp 0"},
        {{.level = 7, .thief = Thief::Stole, .thiefSeconds = 14.0, .runner = Runner::Caught,
          .runnerSeconds = 9.96, .coins = 3, .exp = 70},
         "level 7: thief stole in 14.0 s, runner caught in 10.0 s, coins 3, exp 70"},
        {{.level = 7, .runner = Runner::GotAway, .runnerSeconds = 30.0, .coins = 21},
         "level 7: thief skipped (retry), runner got away in 30.0 s, coins 21, exp 0"},
    };
    for (const auto& [attempt, line] : cases)
    {
        EXPECT_EQ(app::LevelRecord::Line(attempt), line);
    }
    // The indexes rely on the order of the table above. In both attempts the thief stole, so the
    // runner's result decides: case 0 got away, case 2 was caught.
    EXPECT_TRUE(cases[0].first.Won());
    EXPECT_FALSE(cases[2].first.Won());
    // The wins come first, then the total.
    EXPECT_EQ(app::LevelRecord::Summary(11, 12), "won 11 of 12 levels");
}

}  // namespace
