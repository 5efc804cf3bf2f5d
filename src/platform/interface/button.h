// Button: runs its click event list when the primary pointer is pressed and
// released on it (on its object's raycast-target image or any child's). The
// list is set in the scene ("onClick", see engine/event_list.h); code adds its
// own calls the same way.
//
//     button.onClick.Add([] { ks::Debug::Log("restart"); });
//
// Every click plays the interface's tap sound, one for the whole game
// (Button::SetClickSound), through the current audio system.
#pragma once

#include "platform/audio/sound.h"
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

    // The tap every button plays when clicked; none by default.
    static void SetClickSound(SoundRef sound);
};

}  // namespace ks
