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
#include <initializer_list>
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

// Writes one line made of the pieces joined in order. The line is built in a
// buffer kept for the process, so a machine's transition line costs no heap
// room once the buffer has grown to the longest line (a line written from
// inside a sink's call gets a buffer of its own).
void WriteLogLine(std::initializer_list<std::string_view> pieces);

}  // namespace Morvane::StateMachine
