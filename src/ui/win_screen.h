// WinScreen: the result screen of a won level, showing the coins and the
// experience collected in it. It sits inactive in the scene until Show.
//
//     winScreen->Show({.Coins = coinsThisLevel, .Exp = expThisLevel});
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/text.h"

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

    // Fills both labels, then activates the screen's object.
    void Show(const Content& content);
};

void Describe(ks::Fields<WinScreen>& f);

}  // namespace UI
