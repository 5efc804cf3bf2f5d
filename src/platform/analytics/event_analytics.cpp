/*
 * Holds one process-wide flag; repeated Initialize calls change nothing until Shutdown clears it.
 */
#include "platform/analytics/event_analytics.h"

namespace ks
{

namespace
{
bool initialized = false;
}

void EventAnalytics::Initialize()
{
    initialized = true;
}

bool EventAnalytics::IsInitialized()
{
    return initialized;
}

void EventAnalytics::Shutdown()
{
    initialized = false;
}

}  // namespace ks
