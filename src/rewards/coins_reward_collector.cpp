#include "rewards/coins_reward_collector.h"

#include <string>

#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/math/saturating.h"

namespace RewardSystem
{

void CoinsRewardCollector::Set(int startCoins)
{
    currentCoins = startCoins;
    Show();
}

ks::Task<> CoinsRewardCollector::UpdateScore()
{
    while (!receivedQueue.empty())
    {
        const std::shared_ptr<RewardBase> next = std::move(receivedQueue.front());
        receivedQueue.pop_front();
        if (const auto* coins = dynamic_cast<const CoinsReward*>(next.get()))
        {
            currentCoins = ks::SaturatingAdd(currentCoins, coins->Count);
            Show();
        }
        else
        {
            ks::Debug::LogError("Coin counter \"" + GetObject().Name() +
                                "\" was handed a reward that is not coins");
        }
    }
    co_return;
}

void CoinsRewardCollector::Show()
{
    if (label)
    {
        label->text = std::to_string(currentCoins);
    }
}

void Describe(ks::Fields<CoinsRewardCollector>& f)
{
    f.Inherit<RewardCollector>();
    f.Field("label", &CoinsRewardCollector::label);
}

namespace
{
const ks::ComponentType<CoinsRewardCollector> COINS_REWARD_COLLECTOR_COMPONENT(
    "CoinsRewardCollector");
}

}  // namespace RewardSystem
