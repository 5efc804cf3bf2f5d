// Button: runs its click event list when the primary pointer is pressed and
// released on it (on its object's raycast-target image or any child's). The
// list is set in the scene ("onClick", see engine/event_list.h); code adds its
// own calls the same way.
//
//     button.onClick.Add([] { ks::Debug::Log("restart"); });
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event_list.h"

namespace ks
{

class Button : public Component
{
public:
    EventList onClick;
    bool interactable = true;

    // A press and release on the button, as the interface's input step sees it.
    void Click();
};

}  // namespace ks
