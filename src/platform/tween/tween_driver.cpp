/*
 * Default driver behaviour, and the check for a run cut short.
 */
#include "platform/tween/tween_driver.h"

namespace ks
{

void TweenDriver::OnLoopStart(bool)
{
}

void TweenDriver::Rewind(float eased)
{
    Apply(eased, 0.0f);
}

void TweenDriver::SetWaypointHandler(WaypointHandler)
{
}

bool TweenDriver::Interrupted() const
{
    // Without a live counter to compare, nothing counts as interrupted.
    return liveRun != nullptr && *liveRun != run;
}

}  // namespace ks
