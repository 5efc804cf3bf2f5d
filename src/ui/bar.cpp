/*
 * Writes a progress value to an image's fill, or does nothing while no image is set.
 */
#include "ui/bar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"

namespace UI
{

void Bar::Refresh(float progress)
{
    if (target)
    {
        // NaN is tested first because std::clamp would pass it through: both its comparisons are
        // false.
        target->SetFillAmount(std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f));
    }
}

void Describe(ks::Fields<Bar>& f)
{
    f.Field("target", &Bar::target);
    f.Operation("Refresh", &Bar::Refresh);
}

namespace
{
const ks::ComponentType<Bar> BAR_COMPONENT("Bar");
}

}  // namespace UI
