/*
 * Lets a click through to the event list only while the button is interactable, active and
 * enabled, and describes the button's fields and Click operation.
 */
#include "platform/interface/button.h"

#include "platform/engine/component_registry.h"

namespace ks
{

void Button::Click()
{
    if (interactable && IsActiveAndEnabled())
    {
        onClick.Invoke();
    }
}

void Describe(Fields<Button>& f)
{
    f.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Operation("Click", &Button::Click);
}

static const ComponentType<Button> BUTTON_COMPONENT("Button");

}  // namespace ks
