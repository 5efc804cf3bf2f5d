/*
 * Pins down the behaviour of an action: when two compare equal, what a call runs, which sources
 * give a null one and what text it prints. Bound methods, lambdas, free functions and
 * std::function objects all serve as sources. Equality is checked from a table of pairs, the rest
 * by direct calls on a Door and on counters.
 */
#include "statemachine/action.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recording.h"

namespace Morvane::StateMachine
{
namespace
{

using Fixtures::Door;

// At namespace scope because a plain function pointer cannot carry captures; a test that reads it
// must zero it first.
int freeCalls = 0;
void CountFreeCall()
{
    ++freeCalls;
}
void OtherFreeFunction()
{
}

TEST(Action, IdentityFollowsObjectAndOperation)
{
    Door front;
    Door back;
    // One lambda object feeds several actions below. Wrapping it again makes a new identity, while
    // copying an action keeps the old one.
    const auto lambda = [] {};
    const Action wrapped = lambda;
    const Action copyOfWrapped = wrapped;

    struct Case
    {
        const char* what;
        Action left;
        Action right;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same method, same object", Action::Bind<&Door::Open>(&front),
         Action::Bind<&Door::Open>(&front), true},
        {"same method, other object", Action::Bind<&Door::Open>(&front),
         Action::Bind<&Door::Open>(&back), false},
        {"other method, same object", Action::Bind<&Door::Open>(&front),
         Action::Bind<&Door::Close>(&front), false},
        {"const method against another", Action::Bind<&Door::Peek>(&front),
         Action::Bind<&Door::Open>(&front), false},
        {"copies of one wrapped lambda", wrapped, copyOfWrapped, true},
        {"one lambda wrapped twice", Action(lambda), Action(lambda), false},
        {"same function pointer", Action(&CountFreeCall), Action(CountFreeCall), true},
        {"other function pointer", Action(&CountFreeCall), Action(&OtherFreeFunction), false},
        {"binding against lambda", Action::Bind<&Door::Open>(&front), wrapped, false},
        {"null against null", Action(), Action(nullptr), true},
        {"null against an action", Action(), wrapped, false},
    };
    for (const Case& c : cases)
    {
        // Both orders are tried, since a comparison that looks at one side's kind first could
        // differ when swapped.
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
        EXPECT_EQ(c.right == c.left, c.equal) << c.what << " (reversed)";
    }
}

TEST(Action, RunsWhatItWasMadeFrom)
{
    Door door;
    int lambdaCalls = 0;
    freeCalls = 0;

    // The method is a template argument and the object is given by address, so the call changes
    // this very door.
    Action::Bind<&Door::Open> (&door)();
    Action([&lambdaCalls] { ++lambdaCalls; })();
    Action{&CountFreeCall}();

    EXPECT_EQ(door.opened, 1);
    EXPECT_EQ(door.closed, 0);
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(freeCalls, 1);
}

TEST(Action, EmptyAndNullSourcesMakeANullAction)
{
    // Typed as a function pointer, so its null shows only in the value, unlike the nullptr
    // literal.
    void (*noFunction)() = nullptr;
    EXPECT_FALSE(Action());
    EXPECT_FALSE(Action(nullptr));
    EXPECT_FALSE(Action(noFunction));
    EXPECT_FALSE(Action(std::function<void()>()));
    // A body that does nothing still counts as a target, so this action is not null.
    EXPECT_TRUE(Action(std::function<void()>([] {})));
    EXPECT_FALSE(Action::Bind<&Door::Open>(static_cast<Door*>(nullptr)));
    EXPECT_TRUE(Action([] {}));
    EXPECT_THROW(Action()(), std::bad_function_call);
}

TEST(Action, TextFormNamesTheOperation)
{
    Door door;
    EXPECT_EQ(Action::Bind<&Door::Open>(&door).ToString(),
              "Morvane::StateMachine::Fixtures::Door::Open");
    EXPECT_EQ(Action().ToString(), "null");
    // The address differs between runs, so only the prefix is compared; rfind from position 0 can
    // match nowhere but at the start.
    EXPECT_EQ(Action(&CountFreeCall).ToString().rfind("function at 0x", 0), 0u);

    // Lambdas are numbered as they are wrapped: each gets its own text, and
    // copies keep it.
    const Action first = [] {};
    const Action second = [] {};
    EXPECT_EQ(first.ToString().rfind("lambda #", 0), 0u);
    EXPECT_NE(first.ToString(), second.ToString());
    EXPECT_EQ(Action(first).ToString(), first.ToString());
}

}  // namespace
}  // namespace Morvane::StateMachine
