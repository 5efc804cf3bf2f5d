/*
 * Turns the game root's state, polled by Watch, into finished attempts and lines of text. Watch
 * takes hold of a game root, opens an attempt, and at each change of state closes the stage just
 * left with the time spent in it. Win or Fail moves the attempt to the finished list, and nothing
 * more is recorded until another game root appears.
 */
#include "app/bot/level_record.h"

#include <cstdio>

#include "game/game_root.h"
#include "game/player_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace app
{

namespace
{

using States = GameRoot::States;

const char* ThiefText(LevelRecord::ThiefResult result)
{
    switch (result)
    {
    case LevelRecord::ThiefResult::Stole:
        return "stole";
    case LevelRecord::ThiefResult::Arrested:
        return "arrested";
    case LevelRecord::ThiefResult::Skipped:
        break;
    }
    return "skipped (retry)";
}

const char* RunnerText(LevelRecord::RunnerResult result)
{
    switch (result)
    {
    case LevelRecord::RunnerResult::GotAway:
        return "got away";
    case LevelRecord::RunnerResult::Caught:
        return "caught";
    case LevelRecord::RunnerResult::NotReached:
        break;
    }
    return "not reached";
}

std::string Seconds(double seconds)
{
    char text[32];
    // The leading space lets Line append this straight after the outcome: 11.94 becomes " in 11.9
    // s".
    std::snprintf(text, sizeof text, " in %.1f s", seconds);
    return text;
}

}  // namespace

void LevelRecord::Watch()
{
    const double now = ks::Time::GameTime();
    GameRoot* live = root.Get();
    if (live == nullptr)
    {
        // A restart replaced the scenes: the next game root starts the next
        // attempt once it has built its machine.
        live = ks::FindFirstOfType<GameRoot>();
        if (live == nullptr || live->CurrentState() == States::Default)
        {
            return;
        }
        root = live;
        // Replaces an attempt whose game root went away before a result, so that one leaves no
        // record. The -1 marks that no state has been seen yet.
        current = Attempt{.level = PlayerData::Instance().CurrentLevel()};
        lastState = -1;
        startedAt = now;
    }
    if (!current)
    {
        return;
    }
    const States state = live->CurrentState();
    if (static_cast<int>(state) == lastState)
    {
        return;
    }
    const auto previous = static_cast<States>(lastState);
    // For an attempt's first state, stateSince still belongs to the attempt before, so this span
    // means nothing until a stage has been entered.
    const double spent = now - stateSince;
    if (previous == States::Thief)
    {
        current->thiefSeconds = spent;
        // Leaving Thief for any state but Runner counts as an arrest.
        current->thief = state == States::Runner ? ThiefResult::Stole : ThiefResult::Arrested;
    }
    else if (previous == States::Runner)
    {
        current->runnerSeconds = spent;
        current->runner = state == States::Win ? RunnerResult::GotAway : RunnerResult::Caught;
    }
    lastState = static_cast<int>(state);
    stateSince = now;
    if (state == States::Win || state == States::Fail)
    {
        current->coins = live->CoinsCollected();
        current->exp = live->ExpCollected();
        finished.push_back(*current);
        current.reset();
    }
}

double LevelRecord::CurrentSeconds() const
{
    return current ? ks::Time::GameTime() - startedAt : 0.0;
}

std::string LevelRecord::Line(const Attempt& attempt)
{
    // A retry lost after eight seconds reads "level 3: thief skipped (retry), runner caught in 8.0
    // s, coins 2, exp 0".
    std::string line = "level " + std::to_string(attempt.level) + ": thief " +
                       ThiefText(attempt.thief);
    if (attempt.thief != ThiefResult::Skipped)
    {
        line += Seconds(attempt.thiefSeconds);
    }
    line += ", runner ";
    line += RunnerText(attempt.runner);
    if (attempt.runner != RunnerResult::NotReached)
    {
        line += Seconds(attempt.runnerSeconds);
    }
    line += ", coins " + std::to_string(attempt.coins) + ", exp " + std::to_string(attempt.exp);
    return line;
}

std::string LevelRecord::Summary(int won, int played)
{
    return "won " + std::to_string(won) + " of " + std::to_string(played) + " levels";
}

}  // namespace app
