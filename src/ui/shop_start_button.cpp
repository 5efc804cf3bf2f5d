/*
 * Decides on every update whether the shop's button should be on, and switches its object only
 * when that differs from its present state.
 */
#include "ui/shop_start_button.h"

#include "game/game_root.h"
#include "platform/engine.h"
#include "platform/engine/component_registry.h"

namespace UI
{

void ShopStartButton::Update()
{
    if (!button)
    {
        return;
    }
    // Looked up afresh each time, so no pointer outlives its root; no root counts as not at the
    // start.
    const GameRoot* root = ks::FindFirstOfType<GameRoot>();
    const bool atStart = root != nullptr && root->CurrentState() == GameRoot::States::Thief &&
                         startHint && startHint->ActiveSelf();
    if (button->ActiveSelf() != atStart)
    {
        button->SetActive(atStart);
    }
}

void Describe(ks::Fields<ShopStartButton>& f)
{
    f.Field("button", &ShopStartButton::button);
    f.Field("startHint", &ShopStartButton::startHint);
}

namespace
{
const ks::ComponentType<ShopStartButton> SHOP_START_BUTTON_COMPONENT("ShopStartButton");
}

}  // namespace UI
