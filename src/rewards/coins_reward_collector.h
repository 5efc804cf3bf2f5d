// CoinsRewardCollector: the coin counter. Its label shows the coin total as a
// plain number, and rises by each CoinsReward as its icon arrives.
//
//     coins->Set(PlayerData::Coins());   // at start, the stored total
#pragma once

#include "platform/engine/ref.h"
#include "platform/interface/text.h"
#include "rewards/reward_collector.h"

namespace RewardSystem
{

class CoinsRewardCollector : public RewardCollector
{
public:
    ks::Ref<ks::Text> label;

    void Set(int startCoins);
    int CurrentCoins() const { return currentCoins; }

protected:
    // Scores every queued reward, in order, at once.
    ks::Task<> UpdateScore() override;

private:
    void Show();

    int currentCoins = 0;
};

void Describe(ks::Fields<CoinsRewardCollector>& f);

}  // namespace RewardSystem
