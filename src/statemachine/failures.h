// The failures the state-machine library throws when it is misused.
//
// Each failure carries the exact text the game defines as its what() and
// derives from the standard exception of its kind, so a caller can catch the
// concrete type or the standard family:
//
//     kind                     type                standard base
//     argument missing         ArgumentNullError   std::invalid_argument
//     operation not supported  NotSupportedError   std::logic_error
//     key not found            KeyNotFoundError    std::out_of_range
//     general failure          StateMachineError   std::runtime_error
//
//     try { machine.GetStateRepresentation(States::Win); }
//     catch (const NotSupportedError& failure) { Report(failure.what()); }
//
// A trigger that the current state does not permit is not a failure: it is
// one log line (see log_sink.h).
#pragma once

#include <stdexcept>
#include <string>

namespace Morvane::StateMachine
{

// A required argument was null (an empty action, builder or callable).
// ParamName() names the parameter; what() is the message alone.
class ArgumentNullError : public std::invalid_argument
{
public:
    ArgumentNullError(std::string parameter, const std::string& message);

    const std::string& ParamName() const { return paramName; }

private:
    std::string paramName;
};

// The operation cannot be done on the machine as configured: a duplicate
// action, or a state that was never configured.
class NotSupportedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A state was asked for the target of a trigger it has no transitions for.
class KeyNotFoundError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// Any other misuse, such as declaring a second any-state.
class StateMachineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Morvane::StateMachine
