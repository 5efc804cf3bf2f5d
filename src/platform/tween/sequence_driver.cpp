#include "platform/tween/sequence_driver.h"

#include <algorithm>

#include "platform/tween/tween_manager.h"

namespace ks
{

void SequenceDriver::Add(uint32_t index, uint32_t generation, float time)
{
    time = std::max(time, 0.0f);
    entries.push_back({index, generation, time});
}

float SequenceDriver::Length() const
{
    float end = 0.0f;
    for (const Entry& entry : entries)
    {
        if (const auto* record = manager.Find(entry.index, entry.generation))
        {
            // The latest end wins: 0.3 s inserted at 0.5 and 0.5 s inserted at 0 give 0.8.
            end = std::max(end, entry.time + static_cast<float>(manager.TotalTime(*record)));
        }
    }
    return end;
}

void SequenceDriver::Apply(float eased, float)
{
    const double now = static_cast<double>(eased) * static_cast<double>(Length());
    // Where two tweens move one value, the one nearest the playhead must
    // write last: earliest first going forward, latest first going back
    // (a yoyo), so that a later tween's start never overwrites an earlier
    // tween still in motion.
    const bool backward = now < playhead;
    playhead = now;
    const std::size_t count = entries.size();
    for (std::size_t step = 0; step < count && !Interrupted(); ++step)
    {
        const std::size_t at = backward ? count - 1 - step : step;
        if (at >= entries.size())
        {
            break;  // a handler killed the sequence
        }
        const Entry entry = entries[at];
        if (manager.Find(entry.index, entry.generation) != nullptr)
        {
            manager.MoveTo(entry.index, now - static_cast<double>(entry.time));
        }
    }
}

void SequenceDriver::OnLoopStart(bool backward)
{
    // A backward loop starts from the ends, so rewinding would lose the place to return from.
    if (!backward)
    {
        RewindAll();
    }
}

void SequenceDriver::Rewind(float)
{
    RewindAll();
}

void SequenceDriver::RewindAll()
{
    playhead = 0.0;
    // Latest first, so that where two tweens share a value the earlier one's
    // start is what remains.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    {
        if (auto* record = manager.Find(entry->index, entry->generation))
        {
            manager.Rewind(*record);
        }
    }
}

void SequenceDriver::OnKilled()
{
    const PooledVector<Entry> held = std::move(entries);
    entries.clear();
    for (const Entry& entry : held)
    {
        if (manager.Find(entry.index, entry.generation) != nullptr)
        {
            manager.Kill(entry.index, false);
        }
    }
}

}  // namespace ks
