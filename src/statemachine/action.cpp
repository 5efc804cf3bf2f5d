/*
 * Gives actions their identity at run time: unique numbers for wrapped callables, the text that
 * names an action in messages, and the equality that duplicate checks rely on.
 */
#include "statemachine/action.h"

#include <atomic>
#include <cstdio>

#include "statemachine/message_text.h"

namespace Morvane::StateMachine
{

std::uint64_t Action::NextNumber()
{
    // Machines are used from one thread, but an action may well be made
    // elsewhere; drawing numbers atomically keeps them unique regardless.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string Action::ToString() const
{
    if (!call)
    {
        return "null";
    }
    if (identity.method != nullptr)
    {
        return std::string(identity.methodName);
    }
    if (identity.function != 0)
    {
        char text[32];
        std::snprintf(text, sizeof text, "function at 0x%jx",
                      static_cast<std::uintmax_t>(identity.function));
        return text;
    }
    return JoinText({"lambda #", std::to_string(identity.number)});
}

bool operator==(const Action& left, const Action& right)
{
    const bool leftNull = !left.call;
    const bool rightNull = !right.call;
    // Null actions equal each other and nothing else, whatever their identities hold.
    if (leftNull || rightNull)
    {
        return leftNull == rightNull;
    }
    const Action::Identity& a = left.identity;
    const Action::Identity& b = right.identity;
    // Different kinds never compare equal, because fields a kind does not use keep their defaults:
    // a binding has number 0, while drawn numbers start at 1.
    return a.method == b.method && a.object == b.object && a.function == b.function &&
           a.number == b.number;
}

}  // namespace Morvane::StateMachine
