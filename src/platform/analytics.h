// The analytics kind: two SDK stand-ins. Nothing leaves the machine.
//
// - EventAnalytics records every level report as one JSON line in
//   "analytics.jsonl" in the data directory, so that a real SDK could send
//   them later (analytics/event_analytics.h).
// - AttributionAnalytics is only initialised, at start-up
//   (analytics/attribution_analytics.h).
#pragma once

#include "platform/analytics/attribution_analytics.h"
#include "platform/analytics/event_analytics.h"
