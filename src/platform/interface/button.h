// Button: runs its click listeners when the primary pointer is pressed and
// released on it (on its object's raycast-target image or any child's). The
// listeners are the scene-set event list; code adds its own the same way.
//
//     button.onClick.AddListener([] { ks::Debug::Log("restart"); });
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace ks
{

// Listeners run in the order added; one added or removed by a listener takes
// effect from the next click.
class ClickEvent
{
public:
    using Listener = std::function<void()>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }
    void Invoke() const;

private:
    std::vector<Listener> listeners;
};

class Button : public Component
{
public:
    ClickEvent onClick;
    bool interactable = true;

    // A press and release on the button, as the interface's input step sees it.
    void Click();
};

}  // namespace ks
