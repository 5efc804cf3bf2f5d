// ExpRewardCollector: the experience bar with its level label. An arrived
// ExpReward moves the target fill (tempLine) at once; after fillGap seconds
// the displayed fill (fillLine) follows it at fillSpeed. A full level waits
// for the displayed fill to reach the end, then switches to the next level
// (level L needs L x 10 experience), shows the level-up element `temp` for
// 600 milliseconds, and scores the overflow into the new level.
//
//     expBar->Set(level, exp, level * 10);   // at start, the stored progress
//     expBar->GetRewardFrom(std::make_shared<ExpReward>(15), bicycle.Position());
//
// The fill moves only while the component gets frame updates.
#pragma once

#include <optional>

#include "platform/engine/ref.h"
#include "platform/interface/image.h"
#include "platform/interface/text.h"
#include "rewards/reward_collector.h"
#include "ui/ui_activator.h"

namespace RewardSystem
{

class ExpRewardCollector : public RewardCollector
{
public:
    static constexpr const char* LEVEL_FORMAT = "LEVEL {0}";
    static constexpr int LEVEL_UP_MILLISECONDS = 600;
    static constexpr int EXP_PER_LEVEL = 10;

    ks::Ref<ks::Image> tempLine;  // the target fill
    ks::Ref<ks::Image> fillLine;  // the displayed fill
    ks::Ref<ks::Text> levelLabel;
    float fillGap = 0.0f;           // seconds before the displayed fill moves
    float fillSpeed = 1.0f;         // fill units per second
    ks::Ref<UI::UIActivator> temp;  // shown when a new level is reached

    // Shows a level and the fill currentExp / maxExp.
    void Set(int level, int currentExp, int maxExp);

    int MaxExp() const { return maxExp; }
    void SetMaxExp(int value) { maxExp = value; }
    int CurrentExp() const { return currentExp; }
    void SetCurrentExp(int value) { currentExp = value; }
    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int value) { currentLevel = value; }

protected:
    // Scores queued experience until the queue is empty or a level is full;
    // a full level ends the pass with the level-up, its overflow queued.
    ks::Task<> UpdateScore() override;
    void Update() override;

private:
    friend void Describe(ks::Fields<ExpRewardCollector>& f);

    ks::Task<> ShowNextLevel();
    ks::Task<> UpdateForNewLevel(ks::Task<> fillReachedEnd);
    void SetFill(const ks::Ref<ks::Image>& line, float fill);

    int maxExp = EXP_PER_LEVEL;
    int currentExp = 0;
    int currentLevel = 1;
    std::optional<double> fillStartTime;  // game time; empty while idle
    bool isNewLevelUpdated = false;
};

void Describe(ks::Fields<ExpRewardCollector>& f);

}  // namespace RewardSystem
