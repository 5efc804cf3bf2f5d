/*
 * Holds one process-wide flag, which Initialize sets and nothing here clears.
 */
#include "platform/analytics/attribution_analytics.h"

namespace ks
{

namespace
{
bool initialized = false;
}

void AttributionAnalytics::Initialize()
{
    initialized = true;
}

bool AttributionAnalytics::IsInitialized()
{
    return initialized;
}

}  // namespace ks
