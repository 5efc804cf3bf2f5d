/*
 * Shows or hides an element and its sub-activators as one awaitable call. Activate and Deactivate
 * each cancel the call before them, start their own animation and those of the sub-activators, and
 * race the whole set against their token in WaitForParts. All calls share one cancellation source,
 * so only the latest can run to completion.
 */
#include "ui/ui_activator.h"

#include "platform/async/waits.h"
#include "platform/async/when.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

namespace UI
{

ks::Task<> UIActivator::Activate()
{
    // Must come before SetActive(true): an interrupted Deactivate turns the object off inside this
    // call, and would otherwise undo the activation.
    ActivateCancellationToken();
    const ks::CancellationToken token = cancellationToken.Token();
    const ks::Ref<UIActivator> self(this);
    isCompleted = false;
    GetObject().SetActive(true);
    ks::TaskList parts;
    parts.push_back(ShowAnimation());
    for (const ks::Ref<UIActivator>& sub : subActivators)
    {
        if (sub)
        {
            parts.push_back(sub->Activate());
        }
    }
    const bool interrupted = co_await WaitForParts(std::move(parts), token);
    // The component may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self)
    {
        co_return;
    }
    if (interrupted)
    {
        ImmediateStopShowAnimation(false);
        co_return;
    }
    isCompleted = true;
}

ks::Task<> UIActivator::Deactivate()
{
    ActivateCancellationToken();
    const ks::CancellationToken token = cancellationToken.Token();
    const ks::Ref<UIActivator> self(this);
    isCompleted = false;
    ks::TaskList parts;
    parts.push_back(HideAnimation());
    for (const ks::Ref<UIActivator>& sub : subActivators)
    {
        if (sub)
        {
            parts.push_back(sub->Deactivate());
        }
    }
    const bool interrupted = co_await WaitForParts(std::move(parts), token);
    if (!self)
    {
        co_return;
    }
    if (interrupted)
    {
        ImmediateStopHideAnimation(false);
    }
    else
    {
        isCompleted = true;
    }
    // Runs after an interruption too, so a cut-short hide still ends with the object off.
    GetObject().SetActive(false);
}

ks::Task<> UIActivator::ShowAnimation()
{
    co_return;
}

ks::Task<> UIActivator::HideAnimation()
{
    co_return;
}

void UIActivator::ImmediateStopShowAnimation(bool)
{
}

void UIActivator::ImmediateStopHideAnimation(bool)
{
}

void UIActivator::OnDestroy()
{
    // A call still running ends as interrupted, so that a parent waiting on
    // this element still finishes.
    cancellationToken.Cancel();
}

void UIActivator::ActivateCancellationToken()
{
    // Keep the old source alive while it cancels: the interrupted call runs
    // its ending steps inside Cancel().
    ks::CancellationSource previous = std::move(cancellationToken);
    cancellationToken = ks::CancellationSource();
    previous.Cancel();
}

ks::Task<bool> UIActivator::WaitForParts(ks::TaskList parts, ks::CancellationToken token)
{
    // WhenAny yields the index of the winner: 0 for the parts, 1 for the cancellation.
    const int first =
        co_await ks::WhenAny(ks::WhenAll(std::move(parts)), ks::WaitForCancellation(token));
    co_return first == 1;
}

void Describe(ks::Fields<UIActivator>& f)
{
    f.Field("subActivators", &UIActivator::subActivators);
}

namespace
{
const ks::ComponentType<UIActivator> UI_ACTIVATOR_COMPONENT("UIActivator");
}

}  // namespace UI
