/*
 * Keeps two numbers, the real total in currentCoins and the one on the label in shownCoins, and
 * brings the second to the first. Arriving rewards come through the base class's queue into
 * UpdateScore, which shows the new total at once. Spend changes the total but leaves the label to
 * Update, which counts it down frame by frame. A spendLeft above zero marks a running count-down,
 * and Show ends it early.
 */
#include "rewards/coins_reward_collector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/math/saturating.h"
#include "platform/engine/time.h"

namespace RewardSystem
{

void CoinsRewardCollector::Set(int startCoins)
{
    currentCoins = startCoins;
    Show();
}

void CoinsRewardCollector::Start()
{
    RewardCollector::Start();
    // A negative preparedIcons counts as 0, so there is at least one reward; 5 icons give 6.
    const auto most = static_cast<std::size_t>(std::max(preparedIcons, 0)) + 1;
    rewards.reserve(most);
    while (rewards.size() < most)
    {
        rewards.push_back(std::make_shared<CoinsReward>());
    }
}

void CoinsRewardCollector::GetCoinsFrom(int count, glm::vec3 worldPosition)
{
    // A use count of 1 means that just this list holds the reward. A flight, the queue and
    // UpdateScore each hold a further reference, so a Count still to be scored is not overwritten.
    auto unused = std::ranges::find_if(rewards, [](const auto& r) { return r.use_count() == 1; });
    const std::shared_ptr<CoinsReward>& reward =
        unused != rewards.end() ? *unused : rewards.emplace_back(std::make_shared<CoinsReward>());
    reward->Count = count;
    GetRewardFrom(reward, worldPosition);
}

ks::Task<> CoinsRewardCollector::UpdateScore()
{
    while (!receivedQueue.empty())
    {
        // Taken off the queue before its type is tested, so a reward of the wrong type is logged
        // once and does not block those behind it.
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

void CoinsRewardCollector::Spend(int count)
{
    // Starts from the number on show, not the total, so a second purchase during a count-down goes
    // on without a jump. From 100, Spend(36) sets the total to 64; with 0.25 of the 0.5 seconds
    // left, done is 0.5 and the label reads 82.
    spendFrom = static_cast<float>(shownCoins);
    currentCoins = ks::SaturatingSubtract(currentCoins, count);
    spendLeft = SPEND_SECONDS;
}

void CoinsRewardCollector::Update()
{
    if (spendLeft <= 0.0f)
    {
        return;
    }
    // Stopping at exactly 0 makes done exactly 1 in the last frame, so the label lands on the
    // total and the pop's sine is back near 0.
    spendLeft = std::max(spendLeft - ks::Time::UnscaledDeltaTime(), 0.0f);
    const float done = 1.0f - spendLeft / SPEND_SECONDS;
    const float target = static_cast<float>(currentCoins);
    ShowNumber(static_cast<int>(std::round(spendFrom + (target - spendFrom) * done)));
    // A pop that grows and settles over the count-down.
    const float pop = 1.0f + (POP_SCALE - 1.0f) * std::sin(done * glm::pi<float>());
    GetTransform().SetLocalScale(glm::vec3(pop));
}

void CoinsRewardCollector::Show()
{
    // Update does nothing once spendLeft is 0, so the scale must be put back here or the counter
    // would stay enlarged in mid-pop.
    if (spendLeft > 0.0f)
    {
        spendLeft = 0.0f;
        GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    ShowNumber(currentCoins);
}

void CoinsRewardCollector::ShowNumber(int number)
{
    shownCoins = number;
    if (label)
    {
        label->text = std::to_string(number);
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
