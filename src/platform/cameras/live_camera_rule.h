// The rule that picks the live virtual camera: the highest priority among the
// active ones, and among equals the one activated most recently. Switching
// cameras is therefore just activating and deactivating their objects; when
// the live one is deactivated the next one by the same rule takes over.
//
//     std::vector<ks::LiveCandidate> cameras{{.priority = 10, .activation = 3},
//                                            {.priority = 10, .activation = 7}};
//     ks::PickLiveCamera(cameras);   // 1: same priority, activated later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace ks
{

struct LiveCandidate
{
    int priority = 0;
    // Grows with every activation of any virtual camera, so a later
    // activation always has the larger number.
    std::uint64_t activation = 0;
};

// The index of the live camera among the active candidates; none when empty.
std::optional<std::size_t> PickLiveCamera(std::span<const LiveCandidate> active);

}  // namespace ks
