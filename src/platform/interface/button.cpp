#include "platform/interface/button.h"

namespace ks
{

void ClickEvent::Invoke() const
{
    // A snapshot, so listeners that change the list do not disturb this click.
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& listener : snapshot)
    {
        if (listener)
        {
            listener();
        }
    }
}

void Button::Click()
{
    if (interactable && IsActiveAndEnabled())
    {
        onClick.Invoke();
    }
}

}  // namespace ks
