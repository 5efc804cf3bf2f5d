// LevelRecord: watches the game frame by frame and keeps one record per
// level attempt (from a game root's start to its result screen): the level
// number, how each stage ended and how many game seconds it took, and the
// coins and experience the attempt earned. `kickstand --autoplay --levels N`
// prints its lines; the bot's tests read its records.
//
//     app::LevelRecord record;
//     while (record.Finished().size() < 3) { engine.Step(); record.Watch(); }
//     std::puts(app::LevelRecord::Line(record.Finished()[0]).c_str());
//     // level 1: thief stole in 11.9 s, runner got away in 24.6 s, coins 14, exp 10
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ref.h"

class GameRoot;

namespace app
{

class LevelRecord
{
public:
    enum class ThiefResult
    {
        Skipped,  // a retry that starts at the runner stage
        Stole,
        Arrested,
    };
    enum class RunnerResult
    {
        NotReached,
        GotAway,
        Caught,
    };
    struct Attempt
    {
        int level = 0;  // the stored level number the attempt played
        ThiefResult thief = ThiefResult::Skipped;
        double thiefSeconds = 0.0;
        RunnerResult runner = RunnerResult::NotReached;
        double runnerSeconds = 0.0;
        int coins = 0;
        int exp = 0;

        bool Won() const { return runner == RunnerResult::GotAway; }
    };

    // Looks at the game once; call it after every frame.
    void Watch();

    const std::vector<Attempt>& Finished() const { return finished; }
    // The attempt under way, if a game root is playing one.
    const std::optional<Attempt>& Current() const { return current; }
    // Game seconds the attempt under way has run.
    double CurrentSeconds() const;

    static std::string Line(const Attempt& attempt);
    // "won W of N levels"
    static std::string Summary(int won, int played);

private:
    ks::Ref<GameRoot> root;  // the game root of the attempt under way
    std::optional<Attempt> current;
    int lastState = -1;
    double stateSince = 0.0;
    double startedAt = 0.0;
    std::vector<Attempt> finished;
};

}  // namespace app
