/*
 * Checks PickLiveCamera as a plain function over a list of candidates, with one table row per case
 * and no engine. The answer is an index into that list, or no value when the list is empty.
 */
#include "platform/cameras/live_camera_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ks
{
namespace
{

// One row of the table: the candidates, the index expected to win, and a text that names the row
// when it fails.
struct LiveCase
{
    const char* what;
    std::vector<LiveCandidate> active;
    std::optional<std::size_t> live;
};

class LiveCameraRule : public ::testing::TestWithParam<LiveCase>
{
};

TEST_P(LiveCameraRule, PicksHighestPriorityThenLatestActivation)
{
    const LiveCase& c = GetParam();
    EXPECT_EQ(PickLiveCamera(c.active), c.live) << c.what;
}

// The tie rows put the winner first or last on purpose, so a rule that went by position would fail
// one of them. In the last row activation 99 loses because its priority is 1; among the two of
// priority 7, activation 4 beats 3 and gives index 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveCameraRule,
    ::testing::Values(LiveCase{"nothing active", {}, std::nullopt},
                      LiveCase{"one camera", {{.priority = -5, .activation = 1}}, 0},
                      LiveCase{
                          "higher priority wins over a later activation",
                          {{.priority = 20, .activation = 1}, {.priority = 10, .activation = 9}},
                          0},
                      LiveCase{"tie goes to the later activation, wherever it stands",
                               {{.priority = 10, .activation = 8},
                                {.priority = 10, .activation = 2},
                                {.priority = 10, .activation = 5}},
                               0},
                      LiveCase{"tie among the highest only",
                               {{.priority = 1, .activation = 99},
                                {.priority = 7, .activation = 3},
                                {.priority = 7, .activation = 4}},
                               2}));

}  // namespace
}  // namespace ks
