/*
 * Finds the winner in one pass by keeping the index of the best candidate so far.
 */
#include "platform/cameras/live_camera_rule.h"

namespace ks
{

std::optional<std::size_t> PickLiveCamera(std::span<const LiveCandidate> active)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < active.size(); ++i)
    {
        if (!best)
        {
            best = i;
            continue;
        }
        const LiveCandidate& current = active[*best];
        const LiveCandidate& candidate = active[i];
        // Both comparisons are strict, so a candidate equal in priority and activation does not
        // displace the earlier one.
        if (candidate.priority > current.priority ||
            (candidate.priority == current.priority && candidate.activation > current.activation))
        {
            best = i;
        }
    }
    return best;
}

}  // namespace ks
