/*
 * Fills the result labels, turns the screen on and replays the earned experience on the bar,
 * working back from the stored total to the level and progress before the gain.
 */
#include "ui/win_screen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/player_data.h"
#include "platform/engine/component_registry.h"
#include "rewards/exp_reward_collector.h"
#include "rewards/reward.h"
#include "platform/engine/scene_object.h"

namespace UI
{

void WinScreen::Show(const Content& content)
{
    if (xpCount)
    {
        xpCount->text = std::to_string(content.Exp);
    }
    if (goldCount)
    {
        goldCount->text = std::to_string(content.Coins);
    }
    GetObject().SetActive(true);
    if (expBar && content.Exp > 0)
    {
        // The stored progress already holds the gain: step back through the
        // level-ups it made to where the level began.
        int level = PlayerData::Instance().CurrentCharacterLevel();
        int exp = PlayerData::Instance().CurrentExp() - content.Exp;
        // Undoes one level-up per turn. If EXP_PER_LEVEL were 10, level 3 with 5 stored and 30
        // gained starts at -25, becomes -5 at level 2 and 5 at level 1, so the bar starts at 5 of
        // 10.
        while (exp < 0 && level > 1)
        {
            --level;
            exp += level * RewardSystem::ExpRewardCollector::EXP_PER_LEVEL;
        }
        // A gain larger than the stored progress explains ends at level 1 with zero.
        exp = std::max(exp, 0);
        expBar->Set(level, exp, level * RewardSystem::ExpRewardCollector::EXP_PER_LEVEL);
        expBar->Receive(std::make_shared<RewardSystem::ExpReward>(content.Exp));
    }
}

void Describe(ks::Fields<WinScreen>& f)
{
    f.Field("xpCount", &WinScreen::xpCount);
    f.Field("goldCount", &WinScreen::goldCount);
    f.Field("expBar", &WinScreen::expBar);
}

namespace
{
const ks::ComponentType<WinScreen> WIN_SCREEN_COMPONENT("WinScreen");
}

}  // namespace UI
