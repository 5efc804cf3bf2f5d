// UIActivator: the one way interface elements are shown and hidden. Activate
// turns the element's object on and plays its show animation; Deactivate
// plays its hide animation and then turns the object off. The sub-activators
// follow every call in parallel, so a panel and all its parts come and go
// together. Each call can be awaited and ends when the element and all its
// sub-activators have finished, or when a newer call interrupts it.
//
//     co_await panel->Activate();        // shown, IsCompleted() true
//     panel->Deactivate().Forget();      // hides on its own
//
// Interruption is synchronous: a call first ends the one still running, whose
// ending steps (its animation stopped where it is; for a deactivation, the
// object turned off) run inside the new call before it goes on. So a
// Deactivate followed at once by Activate leaves the object active with the
// show playing. The plain activator has no animations; its kinds
// (UI::UIActivators) override the four hooks below.
#pragma once

#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/async/when.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"

namespace UI
{

class UIActivator : public ks::Component
{
public:
    // Shown and hidden with this one (scene-set; may be empty).
    std::vector<ks::Ref<UIActivator>> subActivators;

    ks::Task<> Activate();
    ks::Task<> Deactivate();
    // The last call ran to its end without being interrupted.
    bool IsCompleted() const { return isCompleted; }

protected:
    virtual ks::Task<> ShowAnimation();
    virtual ks::Task<> HideAnimation();
    // Stop the animation at once; complete: jump to its end first.
    virtual void ImmediateStopShowAnimation(bool complete);
    virtual void ImmediateStopHideAnimation(bool complete);

    void OnDestroy() override;

private:
    // Interrupts the running call, if any, and opens a new one.
    void ActivateCancellationToken();
    // Waits for every part or for the call's token; true when interrupted.
    static ks::Task<bool> WaitForParts(ks::TaskList parts, ks::CancellationToken token);

    bool isCompleted = false;
    // The running call's; replaced by every call.
    ks::CancellationSource cancellationToken;
};

void Describe(ks::Fields<UIActivator>& f);

}  // namespace UI
