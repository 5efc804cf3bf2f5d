/*
 * Exercises the object that holds one state's configuration, directly and without a state machine
 * around it. Two paths are driven: GetTransitionState, which asks guards to choose a target for a
 * trigger, and OnEnter with OnExit, which run the actions, data builders and controller hooks
 * around the active flag. Order is checked by letting hooks append names to a Trace that is then
 * compared whole. The hooks capture that Trace by reference, so it is declared before the
 * representation that holds them.
 */
#include "statemachine/state_representation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording.h"

namespace Morvane::StateMachine
{
namespace
{

using namespace Fixtures;
using Representation = StateRepresentation<States, Triggers>;
using TransitionRecord = Transition<States, Triggers>;

TEST(StateRepresentation, GuardsRunInOrderUpToTheFirstMatch)
{
    Trace guards;
    // Builds a guard with a fixed answer that logs its name when asked. The name and result are
    // copied into the returned closure because this lambda's parameters are gone by the time the
    // guard runs.
    auto guard = [&guards](std::string name, bool result)
    {
        return [&guards, name, result]
        {
            guards.push_back(name);
            return result;
        };
    };
    Representation idle(States::Idle, nullptr);
    idle.AddTransition(Triggers::Start, States::Fail, guard("first", false));
    idle.AddTransition(Triggers::Start, States::Game, guard("second", true));
    idle.AddTransition(Triggers::Start, States::Win, guard("third", true));
    idle.AddTransition(Triggers::Finish, States::Fail, guard("only", false));

    // "first" refuses, "second" permits and ends the walk. "third" would permit too, so its
    // absence from the log shows that it was never asked.
    const auto target = idle.GetTransitionState(Triggers::Start);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->State, States::Game);
    EXPECT_EQ(guards, (Trace{"first", "second"}));

    // A trigger that has targets but no permitting guard gives an empty optional; a trigger with
    // no targets at all throws instead.
    EXPECT_FALSE(idle.GetTransitionState(Triggers::Finish).has_value());
    EXPECT_EQ(guards.back(), "only");
}

TEST(StateRepresentation, TargetsKeepConfigurationOrderAndAreNeverMerged)
{
    Representation idle(States::Idle, nullptr);
    idle.AddTransition(Triggers::Start, States::Game, nullptr);
    idle.AddTransition(Triggers::Init, States::Win, nullptr);
    idle.AddTransition(Triggers::Start, States::Game, nullptr);

    // Triggers are listed by first use: the second Start entry joins the existing Start group, so
    // it neither adds a key nor moves Start behind Init.
    EXPECT_EQ(idle.permittedTriggers(), (std::vector<Triggers>{Triggers::Start, Triggers::Init}));
    ASSERT_EQ(idle.transitions().size(), 2u);
    EXPECT_EQ(idle.transitions()[0].second.size(), 2u);
    // An unguarded target placed first shadows every later one.
    idle.AddTransition(Triggers::Init, States::Fail, [] { return true; });
    EXPECT_EQ(idle.GetTransitionState(Triggers::Init)->State, States::Win);
}

TEST(StateRepresentation, TriggerWithoutTargetsIsAKeyNotFoundFailure)
{
    Representation idle(States::Idle, nullptr);
    idle.AddTransition(Triggers::Start, States::Game, nullptr);
    try
    {
        idle.GetTransitionState(Triggers::Finish);
        FAIL() << "expected a failure";
    }
    catch (const KeyNotFoundError& failure)
    {
        EXPECT_STREQ(failure.what(), "No transition present for trigger Finish");
    }
    // Callers may also catch this failure through the standard base type, so the error class has
    // to keep deriving from it.
    EXPECT_THROW(idle.GetTransitionState(Triggers::Finish), std::out_of_range);
}

TEST(StateRepresentation, RejectsEmptyHooks)
{
    const std::vector<std::pair<const char*, std::function<void(Representation&)>>> operations = {
        {"AddEntryAction", [](Representation& r) { r.AddEntryAction(Action()); }},
        {"AddExitAction", [](Representation& r) { r.AddExitAction(nullptr); }},
        {"SetEntryStateData", [](Representation& r) { r.SetEntryStateData(nullptr); }},
        {"SetExitData", [](Representation& r) { r.SetExitData(nullptr); }},
    };
    for (const auto& [name, operation] : operations)
    {
        // A fresh representation for each operation keeps one case from affecting the next.
        Representation idle(States::Idle, nullptr);
        try
        {
            operation(idle);
            // Unlike FAIL, this records the failure without leaving the test, so the remaining
            // operations are still tried.
            ADD_FAILURE() << name << " accepted null";
        }
        catch (const ArgumentNullError& failure)
        {
            EXPECT_STREQ(failure.what(), "Action parameter must not be null") << name;
            EXPECT_EQ(failure.ParamName(), "action") << name;
        }
    }
}

TEST(StateRepresentation, RejectsAnActionAlreadyInTheSameList)
{
    Door door;
    Representation idle(States::Idle, nullptr);
    idle.AddEntryAction(Action::Bind<&Door::Open>(&door));
    idle.AddExitAction(Action::Bind<&Door::Open>(&door));  // the other list: allowed
    // Kept in a variable so the same action can be offered twice. Its expected text comes from
    // ToString, as a lambda has no name that could be spelled out here.
    const Action lambda = [] {};
    idle.AddExitAction(lambda);

    struct Case
    {
        std::function<void()> add;
        std::string text;
    };
    // Each Bind here creates a new Action, so a duplicate is recognised by the bound method and
    // object, not by the identity of the Action passed in.
    const std::vector<Case> cases = {
        {[&] { idle.AddEntryAction(Action::Bind<&Door::Open>(&door)); },
         "Action Morvane::StateMachine::Fixtures::Door::Open is already added to entryActions"},
        {[&] { idle.AddExitAction(Action::Bind<&Door::Open>(&door)); },
         "Action Morvane::StateMachine::Fixtures::Door::Open is already added to exitActions"},
        {[&] { idle.AddExitAction(lambda); },
         "Action " + lambda.ToString() + " is already added to exitActions"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.add();
            ADD_FAILURE() << "accepted a duplicate: " << c.text;
        }
        catch (const NotSupportedError& failure)
        {
            EXPECT_EQ(failure.what(), c.text);
        }
    }
}

// Records what each hook sees of the representation's activity.
class ActivityProbe : public IStateController
{
public:
    ActivityProbe(const Representation*& watched, Trace& into)
        : representation(watched), trace(into)
    {
    }
    void OnEntered(std::shared_ptr<EnterDataBase>) override
    {
        trace.push_back(representation->IsActive() ? "OnEntered active=1" : "OnEntered active=0");
    }
    std::shared_ptr<ExitDataBase> OnExited() override
    {
        trace.push_back(representation->IsActive() ? "OnExited active=1" : "OnExited active=0");
        return nullptr;
    }

private:
    // A reference to the test's pointer, not a copy of it, so an assignment made after
    // construction is seen here. It must be set before a hook runs, since the hooks dereference it
    // unchecked.
    const Representation*& representation;
    Trace& trace;
};

TEST(StateRepresentation, ActiveFromTheEndOfEntryToTheStartOfExit)
{
    Trace trace;
    // The representation needs the probe in its constructor and the probe needs the
    // representation, so this pointer starts null and is filled in once both exist.
    const Representation* watched = nullptr;
    ActivityProbe probe(watched, trace);
    Representation game(States::Game, &probe);
    watched = &game;
    auto note = [&](const char* hook)
    {
        return [&trace, &game, hook]
        { trace.push_back(std::string(hook) + " active=" + (game.IsActive() ? "1" : "0")); };
    };
    game.AddEntryAction(note("entry action"));
    game.AddExitAction(note("exit action"));

    TransitionRecord in(States::Idle, States::Game, Triggers::Start);
    game.OnEnter(in);
    EXPECT_TRUE(game.IsActive());
    TransitionRecord out(States::Game, States::Win, Triggers::Finish);
    game.OnExit(out);
    EXPECT_FALSE(game.IsActive());

    // The flag rises only after OnEntered has returned, so both entry hooks read 0. On the way out
    // it is still 1 for the exit action and already 0 when OnExited runs.
    EXPECT_EQ(trace, (Trace{"entry action active=0", "OnEntered active=0", "exit action active=1",
                            "OnExited active=0"}));
}

TEST(StateRepresentation, LeavingDoesNothingWhenInactiveOrWhenComingBack)
{
    Trace trace;
    RecordingController controller("game", trace);
    Representation game(States::Game, &controller);
    game.AddExitAction([&trace] { trace.push_back("exit action"); });
    game.SetExitData([&trace](const auto&) { trace.push_back("exit data action"); });

    // With no earlier OnEnter the state is inactive, so OnExit must skip its hooks and leave the
    // transition's exit data null.
    TransitionRecord neverEntered(States::Game, States::Win, Triggers::Finish);
    game.OnExit(neverEntered);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(neverEntered.ExitData(), nullptr);

    TransitionRecord in(States::Idle, States::Game, Triggers::Start);
    game.OnEnter(in);
    trace.clear();
    // Source and destination are both Game, so neither half may run a hook and the state stays
    // active throughout. The trace was cleared just before so that the first entry does not count.
    TransitionRecord back(States::Game, States::Game, Triggers::Retry);
    game.OnExit(back);
    game.OnEnter(back);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(game.IsActive());
    EXPECT_TRUE(game.Includes(States::Game));
    EXPECT_FALSE(game.Includes(States::Win));
}

TEST(StateRepresentation, HooksMayChangeTheStateWhileItRuns)
{
    Trace trace;
    Representation game(States::Game, nullptr);
    // A guard that permits more targets for its own trigger grows the list
    // being walked; an entry action that adds another runs it in the same pass;
    // a builder that replaces itself finishes its own call first.
    game.AddTransition(Triggers::Finish, States::Fail,
                       [&game]
                       {
                           // Adding this many entries makes a contiguous list move its storage
                           // while its own guard is still executing, so the walk cannot rely on
                           // references or iterators taken before the call.
                           for (int i = 0; i < 64; ++i)
                           {
                               game.AddTransition(Triggers::Finish, States::Win, nullptr);
                           }
                           // Refusing sends the walk on into the grown list: of the 65 targets now
                           // present, the second is unguarded and leads to Win.
                           return false;
                       });
    game.AddEntryAction(
        [&]
        {
            trace.push_back("first entry action");
            game.AddEntryAction([&trace] { trace.push_back("added entry action"); });
        });
    // Copied into the builder's closure, which reads it after replacing itself. If the replacement
    // destroyed the running closure, that read would touch a dead string.
    const std::string builderName = "original builder";
    game.SetEntryStateData(
        [&, builderName](const auto&) -> std::shared_ptr<EnterDataBase>
        {
            game.SetEntryStateData([](const auto&) { return nullptr; });
            trace.push_back(builderName);
            return nullptr;
        });

    EXPECT_EQ(game.GetTransitionState(Triggers::Finish)->State, States::Win);
    TransitionRecord in(States::Idle, States::Game, Triggers::Start);
    game.OnEnter(in);
    EXPECT_EQ(trace, (Trace{"first entry action", "added entry action", "original builder"}));
}

}  // namespace
}  // namespace Morvane::StateMachine
