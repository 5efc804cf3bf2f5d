// The analytics kind: two SDK stand-ins. Nothing leaves the machine.
//
// - ReportAnalytics, started by the app, records every level report as one
//   JSON line in "analytics.jsonl" in the data directory, so that a real SDK
//   could send them later (analytics/report_analytics.h).
// - EventAnalytics is only initialised, each time a level loads; nothing
//   else talks to it (analytics/event_analytics.h).
#pragma once

#include "platform/analytics/event_analytics.h"
#include "platform/analytics/report_analytics.h"
