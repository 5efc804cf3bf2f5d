/*
 * Scores experience into a bar whose two fills move at different times. UpdateScore raises the
 * target fill and sets fillStartTime; from that time on, Update moves the displayed fill after it.
 * When a level fills up, UpdateScore waits in ShowNextLevel while UpdateForNewLevel, running on
 * its own, watches for the displayed fill to reach the end and then sets the next level. The two
 * coroutines meet through isNewLevelUpdated.
 */
#include "rewards/exp_reward_collector.h"

#include <algorithm>

#include "platform/async/waits.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/interface/text_format.h"
#include "platform/math/saturating.h"
#include "platform/math/scalar.h"

namespace RewardSystem
{

void ExpRewardCollector::Set(int level, int exp, int max)
{
    currentLevel = level;
    currentExp = exp;
    maxExp = max;
    if (levelLabel)
    {
        levelLabel->text = ks::Format(LEVEL_FORMAT, level);
    }
    // Both fills get the same value, so a stored level appears at once with no gap for Update to
    // close.
    const float fill = static_cast<float>(currentExp) / static_cast<float>(maxExp);
    SetFill(fillLine, fill);
    SetFill(tempLine, fill);
}

ks::Task<> ExpRewardCollector::UpdateScore()
{
    // Set anew on each pass, so a reward that arrives while the displayed fill is still moving
    // holds it for another fillGap.
    fillStartTime = ks::Time::GameTime() + static_cast<double>(fillGap);
    while (!receivedQueue.empty())
    {
        const std::shared_ptr<RewardBase> next = std::move(receivedQueue.front());
        receivedQueue.pop_front();
        const auto* reward = dynamic_cast<const ExpReward*>(next.get());
        if (reward == nullptr)
        {
            continue;
        }
        currentExp = ks::SaturatingAdd(currentExp, reward->Exp);
        SetFill(tempLine, std::clamp(static_cast<float>(currentExp) / static_cast<float>(maxExp),
                                     0.0f, 1.0f));
        if (currentExp < maxExp)
        {
            continue;
        }
        // At level 1 with 4 of 10, a reward of 15 gives 19: the target fill is held at 1 and 9 is
        // queued again. The base class's loop then calls UpdateScore once more, and the 9 is
        // scored against level 2's 20, a fill of 0.45. The overflow goes behind rewards already
        // waiting, which does not change the sum.
        if (currentExp - maxExp > 0)
        {
            receivedQueue.push_back(std::make_shared<ExpReward>(currentExp - maxExp));
        }
        co_await ShowNextLevel();
        co_return;
    }
}

ks::Task<> ExpRewardCollector::ShowNextLevel()
{
    // Must come before UpdateForNewLevel starts: cleared later, it could wipe out a true already
    // set, and the wait below would not end.
    isNewLevelUpdated = false;
    const ks::CancellationToken untilDestroyed = GetDestroyCancellationToken();
    // Without a fillLine the wait is over at once, so a bar with no displayed fill still changes
    // level.
    UpdateForNewLevel(ks::WaitUntil([this] { return !fillLine || fillLine->FillAmount() >= 1.0f; },
                                    untilDestroyed))
        .Forget();
    co_await ks::WaitUntil([this] { return isNewLevelUpdated; }, untilDestroyed);
}

ks::Task<> ExpRewardCollector::UpdateForNewLevel(ks::Task<> fillReachedEnd)
{
    co_await std::move(fillReachedEnd);
    // Stops Update from following the old target; the next scoring pass sets the time again.
    fillStartTime.reset();
    SetFill(fillLine, 0.0f);
    SetFill(tempLine, 0.0f);
    Set(currentLevel + 1, 0, (currentLevel + 1) * EXP_PER_LEVEL);
    // Raised before the level-up element is shown, so scoring goes on into the new level without
    // waiting out the 600 milliseconds.
    isNewLevelUpdated = true;
    // A local copy makes sure that the element hidden later is the one shown here, even if temp is
    // changed meanwhile. It is tested again after the delay because the element may be gone by
    // then.
    const ks::Ref<UI::UIActivator> shown = temp;
    if (shown)
    {
        shown->Activate().Forget();
    }
    co_await ks::Delay(LEVEL_UP_MILLISECONDS, GetDestroyCancellationToken());
    if (shown)
    {
        shown->Deactivate().Forget();
    }
}

void ExpRewardCollector::Update()
{
    if (!fillStartTime || ks::Time::GameTime() < *fillStartTime || !fillLine || !tempLine)
    {
        return;
    }
    const float target = tempLine->FillAmount();
    // At a fillSpeed of 1, closing a gap of 0.45 takes about 0.45 seconds of game time.
    const float moved =
        ks::MoveTowards(fillLine->FillAmount(), target, fillSpeed * ks::Time::DeltaTime());
    fillLine->SetFillAmount(moved);
    // Clearing the time makes Update idle until another reward is scored.
    if (moved >= target)
    {
        fillStartTime.reset();
    }
}

void ExpRewardCollector::SetFill(const ks::Ref<ks::Image>& line, float fill)
{
    if (line)
    {
        line->SetFillAmount(fill);
    }
}

void Describe(ks::Fields<ExpRewardCollector>& f)
{
    f.Inherit<RewardCollector>();
    f.Field("tempLine", &ExpRewardCollector::tempLine);
    f.Field("fillLine", &ExpRewardCollector::fillLine);
    f.Field("levelLabel", &ExpRewardCollector::levelLabel);
    f.Field("fillGap", &ExpRewardCollector::fillGap, {.min = 0.0});
    f.Field("fillSpeed", &ExpRewardCollector::fillSpeed, {.min = 0.0});
    f.Field("temp", &ExpRewardCollector::temp);
    // The starting values, until Set is called with the stored progress.
    f.Field("MaxExp", &ExpRewardCollector::maxExp);
    f.Field("CurrentExp", &ExpRewardCollector::currentExp);
    f.Field("CurrentLevel", &ExpRewardCollector::currentLevel);
}

namespace
{
const ks::ComponentType<ExpRewardCollector> EXP_REWARD_COLLECTOR_COMPONENT("ExpRewardCollector");
}

}  // namespace RewardSystem
