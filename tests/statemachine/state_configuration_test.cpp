/*
 * Covers the chainable configuration of a single state: each call returns the same object, null
 * hooks are refused with a named parameter, and repeated data hooks replace one another. The first
 * two tests look at the configuration without firing a trigger. The last one drives a machine
 * through Game and reads the result from the controller and a trace.
 */
#include "statemachine/state_configuration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recording.h"
#include "statemachine/state_machine.h"

namespace Morvane::StateMachine
{
namespace
{

using namespace Fixtures;
using Machine = StateMachine<States, Triggers>;
using Configuration = IStateConfiguration<States, Triggers>;

TEST(StateConfiguration, EveryOperationChainsOnTheSameConfiguration)
{
    Machine machine(States::Default);
    Configuration& idle = machine.Configure(States::Idle);
    // Fixed before the chain starts, so each returned reference is compared with the same address.
    Configuration* const self = &idle;
    EXPECT_EQ(&idle.Permit(Triggers::Start, States::Game), self);
    EXPECT_EQ(&idle.PermitIf(Triggers::Start, States::Win, nullptr), self);
    EXPECT_EQ(&idle.SetAsAnyState(), self);
    EXPECT_EQ(&idle.OnEnter([] {}), self);
    EXPECT_EQ(&idle.OnGetStateData([](const auto&) { return nullptr; }), self);
    EXPECT_EQ(&idle.OnExit([] {}), self);
    EXPECT_EQ(&idle.OnExitData([](const auto&) {}), self);

    EXPECT_EQ(&idle.stateRepresentation(), &machine.GetStateRepresentation(States::Idle));
    EXPECT_EQ(idle.stateRepresentation().state(), States::Idle);
    // PermitIf without a guard is a plain Permit: both targets unguarded.
    const auto& representation =
        static_cast<StateRepresentation<States, Triggers>&>(idle.stateRepresentation());
    // Start was permitted twice, to Game and to Win, yet makes one entry: targets are grouped by
    // trigger, in a list under it.
    ASSERT_EQ(representation.transitions().size(), 1u);
    for (const auto& target : representation.transitions()[0].second)
    {
        EXPECT_FALSE(target.Condition);
    }
}

TEST(StateConfiguration, RejectsEmptyHooksBeforeTheRepresentation)
{
    const std::vector<std::pair<const char*, std::function<void(Configuration&)>>> operations = {
        {"OnEnter", [](Configuration& c) { c.OnEnter(Action()); }},
        {"OnGetStateData", [](Configuration& c) { c.OnGetStateData(nullptr); }},
        {"OnExit", [](Configuration& c) { c.OnExit(nullptr); }},
        {"OnExitData", [](Configuration& c) { c.OnExitData(nullptr); }},
    };
    for (const auto& [name, operation] : operations)
    {
        // A new machine for each operation, so no earlier configuration can influence the outcome.
        Machine machine(States::Default);
        try
        {
            operation(machine.Configure(States::Idle));
            // ADD_FAILURE records the failure without throwing by default, so the handler below
            // sees only what the operation threw.
            ADD_FAILURE() << name << " accepted null";
        }
        catch (const ArgumentNullError& failure)
        {
            EXPECT_STREQ(failure.what(), "action parameter must not be null") << name;
            EXPECT_EQ(failure.ParamName(), "action") << name;
        }
    }
}

TEST(StateConfiguration, LaterBuilderAndExitDataActionReplaceEarlierOnes)
{
    // Log lines go into a trace of their own, which keeps the expected one down to hook calls.
    Trace trace;
    Trace log;
    RecordingLogSink sink(log);
    RecordingController controller("game", trace);
    Machine machine(States::Default);
    machine.Configure(States::Default).Permit(Triggers::Init, States::Game);
    // The builder and the exit-data action each have a single slot where the last call wins.
    // OnEnter and OnExit differ: their actions add up and run in the order given.
    machine.Configure(States::Game, &controller)
        .OnGetStateData([](const auto&) { return std::make_shared<TaggedEnterData>("first"); })
        .OnGetStateData([](const auto&) { return std::make_shared<TaggedEnterData>("second"); })
        .OnExitData([&trace](const auto&) { trace.push_back("first exit data action"); })
        .OnExitData([&trace](const auto&) { trace.push_back("second exit data action"); })
        .Permit(Triggers::Finish, States::Win);
    // Win needs no hooks, but it must be configured, because firing into an unconfigured state
    // throws.
    machine.Configure(States::Win);

    machine.Fire(Triggers::Init);
    machine.Fire(Triggers::Finish);
    EXPECT_EQ(TagOf(controller.received), "second");
    // Neither "first" record nor "first" action may show up, and the exit-data action comes after
    // the controller's OnExited.
    EXPECT_EQ(trace, (Trace{"game.OnEntered(second)", "game.OnExited", "second exit data action"}));
}

}  // namespace
}  // namespace Morvane::StateMachine
