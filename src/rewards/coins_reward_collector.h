// CoinsRewardCollector: the coin counter. Its label shows the coin total as a
// plain number, and rises by each CoinsReward as its icon arrives. Spending
// takes the total down at once and counts the label down to it while the
// counter pops (grows a little and settles back), so a purchase reads as
// coins leaving the way a pickup reads as coins arriving.
//
//     coins->Set(PlayerData::Coins());   // at start, the stored total
//     coins->GetCoinsFrom(1, coin.Position());   // a pickup
//     coins->Spend(36);                  // a purchase in the shop
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/interface/text.h"
#include "rewards/reward_collector.h"

namespace RewardSystem
{

class CoinsRewardCollector : public RewardCollector
{
public:
    ks::Ref<ks::Text> label;

    static constexpr float SPEND_SECONDS = 0.5f;
    static constexpr float POP_SCALE = 1.2f;

    void Set(int startCoins);
    // GetRewardFrom with a CoinsReward of count, taken from rewards the
    // counter keeps: one is used again once it has been scored, so a pickup
    // makes none while no more are on their way than it made at the start
    // (one per prepared icon, and one).
    void GetCoinsFrom(int count, glm::vec3 worldPosition);
    // Takes count off the total; the label counts down over SPEND_SECONDS of
    // unscaled time (the shop pauses the game).
    void Spend(int count);
    int CurrentCoins() const { return currentCoins; }
    // The number on show; it trails CurrentCoins while a spending counts down.
    int ShownCoins() const { return shownCoins; }

protected:
    void Start() override;
    // Scores every queued reward, in order, at once.
    ks::Task<> UpdateScore() override;

private:
    void Update() override;
    void Show();
    void ShowNumber(int number);

    int currentCoins = 0;
    int shownCoins = 0;
    float spendFrom = 0.0f;  // the number the count-down started at
    float spendLeft = 0.0f;  // seconds of the count-down still to run
    // Only this list holds a reward that is not on its way or being scored.
    std::vector<std::shared_ptr<CoinsReward>> rewards;
};

void Describe(ks::Fields<CoinsRewardCollector>& f);

}  // namespace RewardSystem
