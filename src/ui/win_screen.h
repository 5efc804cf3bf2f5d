// WinScreen: the result screen of a won level, showing the coins and the
// experience collected in it. It sits inactive in the scene until Show.
// With an experience bar set, Show also replays the level's experience on
// it: the bar goes back to where the level began and fills by what was
// earned (levelling up on the way), so the screen shows the gain rather than
// the bare start of a new level.
//
//     winScreen->Show({.Coins = coinsThisLevel, .Exp = expThisLevel});
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/text.h"

namespace RewardSystem
{
class ExpRewardCollector;
}

namespace UI
{

class WinScreen : public ks::Component
{
public:
    struct Content
    {
        int Coins = 0;
        int Exp = 0;
    };

    ks::Ref<ks::Text> xpCount;
    ks::Ref<ks::Text> goldCount;
    ks::Ref<RewardSystem::ExpRewardCollector> expBar;  // optional

    // Fills both labels, then activates the screen's object.
    void Show(const Content& content);
};

void Describe(ks::Fields<WinScreen>& f);

}  // namespace UI
