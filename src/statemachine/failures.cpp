/*
 * Passes the message to the standard base and keeps the parameter name separately.
 */
#include "statemachine/failures.h"

#include <utility>

namespace Morvane::StateMachine
{

ArgumentNullError::ArgumentNullError(std::string parameter, const std::string& message)
    : std::invalid_argument(message), paramName(std::move(parameter))
{
}

}  // namespace Morvane::StateMachine
