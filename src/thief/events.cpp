/*
 * Keeps the hub in a function-local static, initialized once even under concurrent first calls.
 */
#include "thief/events.h"

namespace Thief
{

Events& Events::Instance()
{
    static Events instance;
    return instance;
}

}  // namespace Thief
