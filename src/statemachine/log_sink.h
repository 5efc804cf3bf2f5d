// Where the state machines write their log lines.
//
// Machines write plain lines, without level or timestamp: one for each
// completed transition ("CURRENT STATE Game") and one for each trigger the
// current state does not expect. By default a line goes to standard error;
// the engine connects the sink to its own debug log at start-up, and tests
// install a sink that records.
//
//     Morvane::StateMachine::SetLogSink([](std::string_view line) { ks::Debug::Log(line); });
//
// The sink is process-wide and, like the machines, used from one thread.
#pragma once

#include <functional>
#include <string_view>

namespace Morvane::StateMachine
{

using LogSink = std::function<void(std::string_view line)>;

// Installs the sink every later line goes to. An empty sink restores the
// default (standard error).
void SetLogSink(LogSink sink);

// The sink installed now; the default one when none was set.
const LogSink& GetLogSink();

// Restores the default sink.
void ResetLogSink();

// Writes one line to the sink.
void WriteLogLine(std::string_view line);

}  // namespace Morvane::StateMachine
