/*
 * Writes a level's experience and coins into two labels and then turns the screen on.
 */
#include "ui/win_screen.h"

#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

namespace UI
{

void WinScreen::Show(const Content& content)
{
    // Each label is optional: an unset one is skipped and the screen still opens.
    if (xpCount)
    {
        xpCount->text = std::to_string(content.Exp);
    }
    if (goldCount)
    {
        goldCount->text = std::to_string(content.Coins);
    }
    GetObject().SetActive(true);
}

void Describe(ks::Fields<WinScreen>& f)
{
    f.Field("xpCount", &WinScreen::xpCount);
    f.Field("goldCount", &WinScreen::goldCount);
}

namespace
{
const ks::ComponentType<WinScreen> WIN_SCREEN_COMPONENT("WinScreen");
}

}  // namespace UI
