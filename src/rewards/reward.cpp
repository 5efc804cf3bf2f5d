/*
 * Exposes each reward record's single amount as a named field.
 */
#include "rewards/reward.h"

namespace RewardSystem
{

void Describe(ks::Fields<CoinsReward>& f)
{
    f.Field("Count", &CoinsReward::Count);
}

void Describe(ks::Fields<ExpReward>& f)
{
    f.Field("Exp", &ExpReward::Exp);
}

}  // namespace RewardSystem
