/*
 * Turns progress on a sequence into a local time for each tween inside it. Entries hold index and
 * generation instead of pointers, and each use looks them up again, so tweens that have gone are
 * skipped.
 */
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
    for (std::size_t i = 0; i < entries.size() && !Interrupted(); ++i)
    {
        // Indexing with a copied entry stays valid even if entries changes during MoveTo.
        const Entry entry = entries[i];
        if (manager.Find(entry.index, entry.generation) != nullptr)
        {
            // The local time is negative before the insert time: at 0.2, a tween placed at 0.5
            // gets -0.3.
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
    // Emptying the list first means a nested call finds nothing left to kill.
    const std::vector<Entry> held = std::move(entries);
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
