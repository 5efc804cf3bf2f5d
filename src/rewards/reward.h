// Reward records: what the player earned, handed with a world position to a
// reward collector (reward_collector.h), which flies an icon to its counter
// and scores the record on arrival. The caller makes the record; the
// collector's queue owns it once it has arrived.
//
//     coins->GetRewardFrom(std::make_shared<RewardSystem::CoinsReward>(1), coinPosition);
//     expBar->GetRewardFrom(std::make_shared<RewardSystem::ExpReward>(15), bicyclePosition);
#pragma once

#include "platform/engine/field.h"

namespace RewardSystem
{

struct RewardBase
{
    virtual ~RewardBase() = default;
};

struct CoinsReward : RewardBase
{
    CoinsReward() = default;
    explicit CoinsReward(int count) : Count(count) {}
    int Count = 0;  // number of coins
};

struct ExpReward : RewardBase
{
    ExpReward() = default;
    explicit ExpReward(int exp) : Exp(exp) {}
    int Exp = 0;  // experience points
};

void Describe(ks::Fields<CoinsReward>& f);
void Describe(ks::Fields<ExpReward>& f);

}  // namespace RewardSystem
