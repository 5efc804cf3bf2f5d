/*
 * Drives whole state machines and checks what a fired trigger does: which target is chosen, which
 * hooks run in which order, and what remains after a failure. Hooks, controllers and the log sink
 * write into one trace, so most tests configure a flow, fire, and compare that trace with a
 * literal list. A trigger fired from inside a transition is queued and runs after it, and many
 * cases rest on this. Targets must be configured before they are reached, and controllers must be
 * alive whenever a transition calls them.
 */
#include "statemachine/state_machine.h"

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
using Machine = StateMachine<States, Triggers>;
using Configuration = IStateConfiguration<States, Triggers>;
using TransitionView = ITransition<States, Triggers>;

// Gives one line such as "Idle -> Game by Start, exit data idle exit data", so a trace shows which
// transition and which exit record a hook was handed.
std::string Describe(const TransitionView& transition)
{
    return EnumName(transition.source()) + " -> " + EnumName(transition.destination()) + " by " +
           EnumName(transition.trigger()) + ", exit data " + TagOf(transition.ExitData());
}

// A controller whose two calls run whatever the test hands it.
class CallbackController : public IStateController
{
public:
    CallbackController(std::function<void()> entered, std::function<void()> exited)
        : onEntered(std::move(entered)), onExited(std::move(exited))
    {
    }
    // Calls the function unchecked, and an empty std::function would throw here, so both
    // constructor arguments must be callable.
    void OnEntered(std::shared_ptr<EnterDataBase>) override { onEntered(); }
    std::shared_ptr<ExitDataBase> OnExited() override
    {
        // The callback runs before the answer, so a throw in it means no record is returned at
        // all. Otherwise the answer is null.
        onExited();
        return nullptr;
    }

private:
    std::function<void()> onEntered;
    std::function<void()> onExited;
};

// Asks the concrete representation, hence the cast, whether the state has been entered and not yet
// left. The state must be configured, or the lookup throws.
bool IsActive(const Machine& machine, States state)
{
    return static_cast<StateRepresentation<States, Triggers>&>(
               machine.GetStateRepresentation(state))
        .IsActive();
}

class StateMachineTest : public ::testing::Test
{
protected:
    // A hook that writes what it is and the state the machine reads meanwhile.
    Action Note(const std::string& what)
    {
        // The state is read when the hook runs and not when Note is called, so the text shows
        // whether the change has already happened.
        return [this, what]
        { trace.push_back(what + " (current " + EnumName(machine.currentState()) + ")"); };
    }

    // Declaration order matters. The sink holds a reference to trace, so trace has to be built
    // before it and destroyed after it; the machine goes first of the three at the end.
    Trace trace;
    RecordingLogSink sink{trace};
    Machine machine{States::Default};
};

TEST_F(StateMachineTest, TransitionRunsEveryHookInOrder)
{
    // Handed to the machine by address, so both must live through each Fire that enters or leaves
    // their states.
    RecordingController idle("idle", trace);
    RecordingController game("game", trace);
    // Filled in by Game's builder, so that the objects passed along can be compared by identity
    // afterwards.
    std::shared_ptr<EnterDataBase> builtForGame;
    std::shared_ptr<ExitDataBase> seenByGameBuilder;

    machine.Configure(States::Default).Permit(Triggers::Init, States::Idle);
    machine.Configure(States::Idle, &idle)
        .OnEnter(Note("Idle entry action 1"))
        .OnEnter(Note("Idle entry action 2"))
        .OnGetStateData(
            [this](const TransitionView& transition)
            {
                trace.push_back("Idle builder: " + Describe(transition));
                return std::make_shared<TaggedEnterData>("for idle");
            })
        .OnExit(Note("Idle exit action 1"))
        .OnExit(Note("Idle exit action 2"))
        .OnExitData([this](const TransitionView& transition)
                    { trace.push_back("Idle exit-data action: " + Describe(transition)); })
        .Permit(Triggers::Start, States::Game);
    machine.Configure(States::Game, &game)
        .OnEnter(Note("Game entry action"))
        .OnGetStateData(
            [&](const TransitionView& transition)
            {
                trace.push_back("Game builder: " + Describe(transition));
                seenByGameBuilder = transition.ExitData();
                builtForGame = std::make_shared<TaggedEnterData>("for game");
                return builtForGame;
            });

    // Init leaves a state without a controller, so Idle's builder sees null exit data. Start
    // leaves Idle, whose controller answers with a record that both its exit-data action and
    // Game's builder then see.
    machine.Fire(Triggers::Init);
    machine.Fire(Triggers::Start);

    // Leaving is finished before entering starts: exit actions, OnExited and the exit-data action,
    // then entry actions, builder and OnEntered. Game's entry action still reads Idle as the
    // current state, since the change comes later.
    EXPECT_EQ(trace, (Trace{
                         "Idle entry action 1 (current Default)",
                         "Idle entry action 2 (current Default)",
                         "Idle builder: Default -> Idle by Init, exit data null",
                         "idle.OnEntered(for idle)",
                         "log: CURRENT STATE Idle",
                         "Idle exit action 1 (current Idle)",
                         "Idle exit action 2 (current Idle)",
                         "idle.OnExited",
                         "Idle exit-data action: Idle -> Game by Start, exit data idle exit data",
                         "Game entry action (current Idle)",
                         "Game builder: Idle -> Game by Start, exit data idle exit data",
                         "game.OnEntered(for game)",
                         "log: CURRENT STATE Game",
                     }));
    EXPECT_EQ(machine.currentState(), States::Game);
    // The records are shared, not copied, on their way.
    EXPECT_EQ(seenByGameBuilder, idle.answered);
    // Equality of shared pointers compares addresses, so an equal copy with the same tag would
    // fail here.
    EXPECT_EQ(game.received, builtForGame);
}

TEST_F(StateMachineTest, LogLineComesAfterTheStateChange)
{
    machine.Configure(States::Default).Permit(Triggers::Init, States::Game);
    machine.Configure(States::Game);
    // Replaces the fixture's recording sink with one that also reads the machine. No reset is
    // needed, because the fixture's sink puts the previous one back when it is destroyed.
    SetLogSink(
        [this](std::string_view line) {
            trace.push_back(std::string(line) + " (current " + EnumName(machine.currentState()) +
                            ")");
        });
    machine.Fire(Triggers::Init);
    // Now in Game, which permits nothing for Init, and no any-state is declared. The call changes
    // nothing and leaves a single line naming trigger and state.
    machine.Fire(Triggers::Init);
    EXPECT_EQ(trace, (Trace{"CURRENT STATE Game (current Game)",
                            "'Init' trigger is not configured for 'Game' state. (current Game)"}));
}

TEST_F(StateMachineTest, InitialStateIsNeverEnteredButCanBeEnteredLater)
{
    RecordingController initial("default", trace);
    machine.Configure(States::Default, &initial)
        .OnEnter(Note("Default entry action"))
        .OnExit(Note("Default exit action"))
        .OnExitData([this](const TransitionView&) { trace.push_back("Default exit-data action"); })
        .Permit(Triggers::Init, States::Idle);
    machine.Configure(States::Idle)
        .OnGetStateData(
            [this](const TransitionView& transition)
            {
                trace.push_back("Idle builder: " + Describe(transition));
                return nullptr;
            })
        .Permit(Triggers::Retry, States::Default);
    // Neither constructing the machine nor configuring its start state runs a hook, and the start
    // state is not marked active.
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(IsActive(machine, States::Default));

    machine.Fire(Triggers::Init);
    machine.Fire(Triggers::Retry);

    // Because Default was never entered, the first departure skips its exit action, its
    // controller's OnExited and its exit-data action, and Idle's builder gets null exit data.
    // Retry then enters Default in the ordinary way; its controller receives null because no
    // builder was set.
    EXPECT_EQ(trace, (Trace{
                         "Idle builder: Default -> Idle by Init, exit data null",
                         "log: CURRENT STATE Idle",
                         "Default entry action (current Idle)",
                         "default.OnEntered(null)",
                         "log: CURRENT STATE Default",
                     }));
}

TEST_F(StateMachineTest, TransitionIntoTheCurrentStateOnlyLogs)
{
    struct Case
    {
        const char* how;
        std::function<void(Configuration& idle, Configuration& any)> permit;
    };
    const std::vector<Case> cases = {
        {"its own target",
         [](Configuration& idle, Configuration&) { idle.Permit(Triggers::Retry, States::Idle); }},
        {"an any-state target",
         [](Configuration&, Configuration& any) { any.Permit(Triggers::Retry, States::Idle); }},
    };
    for (const Case& c : cases)
    {
        // Permitted targets add up on a configuration, so each case needs its own machine.
        Machine own(States::Default);
        RecordingController idle("idle", trace);
        own.Configure(States::Default).Permit(Triggers::Init, States::Idle);
        Configuration& idleConfiguration =
            own.Configure(States::Idle, &idle)
                .OnEnter([this] { trace.push_back("Idle entry action"); })
                .OnExit([this] { trace.push_back("Idle exit action"); })
                .OnGetStateData([](const TransitionView&)
                                { return std::make_shared<TaggedEnterData>("data"); });
        Configuration& any = own.Configure(States::AnyState).SetAsAnyState();
        // Only one of the two configurations gets the Retry target, so the same outcome is reached
        // by a state's own lookup and by the any-state fallback.
        c.permit(idleConfiguration, any);
        own.Fire(Triggers::Init);
        // Drops the lines of the real entry into Idle; only the two Retry steps are to be
        // compared.
        trace.clear();

        own.Fire(Triggers::Retry);
        own.Fire(Triggers::Retry);

        // Two calls give two log lines and nothing else: no exit action, entry action or
        // controller call, although the transition counts as made.
        EXPECT_EQ(trace, (Trace{"log: CURRENT STATE Idle", "log: CURRENT STATE Idle"})) << c.how;
        EXPECT_EQ(own.currentState(), States::Idle) << c.how;
        trace.clear();
    }
}

TEST_F(StateMachineTest, LeftStateRunsItsEntryWorkAgainOnEveryEntry)
{
    RecordingController game("game", trace);
    // Raised inside the builder, so the tag tells which call made the record.
    int built = 0;
    machine.Configure(States::Default).Permit(Triggers::Init, States::Game);
    machine.Configure(States::Game, &game)
        .OnEnter(Note("Game entry action"))
        .OnGetStateData(
            [&built](const TransitionView&)
            { return std::make_shared<TaggedEnterData>("entry " + std::to_string(++built)); })
        .Permit(Triggers::Finish, States::Win);
    machine.Configure(States::Win).Permit(Triggers::Retry, States::Game);

    machine.Fire(Triggers::Init);
    machine.Fire(Triggers::Finish);
    machine.Fire(Triggers::Retry);

    // Once left, Game no longer counts as entered, so coming back from Win repeats its entry
    // action, builder and controller call. The tag "entry 2" shows that the record is built anew
    // and not kept from the first visit.
    EXPECT_EQ(trace, (Trace{
                         "Game entry action (current Default)",
                         "game.OnEntered(entry 1)",
                         "log: CURRENT STATE Game",
                         "game.OnExited",
                         "log: CURRENT STATE Win",
                         "Game entry action (current Win)",
                         "game.OnEntered(entry 2)",
                         "log: CURRENT STATE Game",
                     }));
}

// Default -Init-> Idle -Start-> Game -Finish-> Win, with an any-state that
// leads Retry to Game. Every hook met on the way from Idle to Game calls
// Hook(name); the hook named in `armed` then fires Finish on the machine and,
// when `fail` is set, throws.
struct HookedFlow
{
    // The body runs after all members are initialized, so the addresses of idle and game can be
    // handed over although they are declared below machine. No hook is armed yet, so the closing
    // Init goes straight to Idle, and its log line is cleared so that tests start with an empty
    // trace.
    HookedFlow()
    {
        machine.Configure(States::Default).Permit(Triggers::Init, States::Idle);
        machine.Configure(States::Idle, &idle)
            .PermitIf(Triggers::Start, States::Game, Guard("Idle guard"))
            .OnExit([this] { Hook("Idle exit action"); })
            .OnExitData([this](const TransitionView&) { Hook("Idle exit-data action"); });
        machine.Configure(States::Game, &game)
            .OnEnter([this] { Hook("Game entry action"); })
            .OnGetStateData(
                [this](const TransitionView&)
                {
                    Hook("Game builder");
                    return nullptr;
                })
            .Permit(Triggers::Finish, States::Win);
        machine.Configure(States::Win);
        // Idle has no target of its own for Retry, so that trigger is answered here and meets this
        // guard. Start finds Idle's own target and never gets this far.
        machine.Configure(States::AnyState)
            .SetAsAnyState()
            .PermitIf(Triggers::Retry, States::Game, Guard("any-state guard"));
        machine.Fire(Triggers::Init);
        trace.clear();
    }

    // The guard answers true whenever Hook returns, so it does not block a target. It gives the
    // tests a point to act in while the machine is still choosing where to go.
    std::function<bool()> Guard(const std::string& name)
    {
        return [this, name]
        {
            Hook(name);
            return true;
        };
    }

    void Hook(const std::string& name)
    {
        if (name != armed)
        {
            return;
        }
        // Runs inside the outer Fire, so Finish is only queued. Idle has no target for it: handled
        // at once, it would leave a "not configured" line instead of leading Game to Win later.
        machine.Fire(Triggers::Finish);
        if (fail)
        {
            throw std::runtime_error("failure in " + name);
        }
        // Skipped when the hook fails. The state in the text is read right after the nested call,
        // which shows whether that call had already moved the machine.
        trace.push_back("nested Fire returned in " + EnumName(machine.currentState()));
    }

    Trace trace;
    RecordingLogSink sink{trace};
    Machine machine{States::Default};
    std::string armed;
    bool fail = false;
    // The lambdas hold this, so a flow has to stay where it was built; the sink member's deleted
    // copy constructor already keeps it from being copied.
    CallbackController idle{[this] { Hook("Idle OnEntered"); }, [this] { Hook("Idle OnExited"); }};
    CallbackController game{[this] { Hook("Game OnEntered"); }, [this] { Hook("Game OnExited"); }};
};

// Names the hook to arm together with the trigger whose path passes it: Start for Idle's own
// target, Retry for the any-state's guard.
struct HookCase
{
    const char* hook;
    Triggers trigger;
    bool idleStillActive;  // whether the failure came before Idle was marked left
};

// Idle is marked left after its exit actions and before its controller's OnExited. A failure in
// the exit action or in a guard therefore finds it still active; from OnExited onward it is not.
const std::vector<HookCase> HOOKS_ON_THE_WAY = {
    {"Idle exit action", Triggers::Start, true},
    {"Idle OnExited", Triggers::Start, false},
    {"Idle exit-data action", Triggers::Start, false},
    {"Game entry action", Triggers::Start, false},
    {"Game builder", Triggers::Start, false},
    {"Game OnEntered", Triggers::Start, false},
    {"any-state guard", Triggers::Retry, true},
};

TEST(StateMachineQueue, FireFromInsideATransitionWaitsUntilItIsComplete)
{
    std::vector<HookCase> cases = HOOKS_ON_THE_WAY;
    // Belongs only to this test. When a guard of the current state throws, Fire catches that and
    // turns to the any-state, so it could not serve as a failure that comes out of Fire.
    cases.push_back({"Idle guard", Triggers::Start, true});
    for (const HookCase& c : cases)
    {
        HookedFlow flow;
        flow.armed = c.hook;
        flow.machine.Fire(c.trigger);
        // Each hook, even Game's OnEntered, still reads Idle after the nested call, so the current
        // state changes only once the controller has been told. Finish runs after Game has been
        // logged and leads on to Win.
        EXPECT_EQ(flow.trace, (Trace{"nested Fire returned in Idle", "log: CURRENT STATE Game",
                                     "log: CURRENT STATE Win"}))
            << c.hook;
        EXPECT_EQ(flow.machine.currentState(), States::Win) << c.hook;
    }
}

TEST(StateMachineRecovery, FailureInAHookLeavesFireAndTheMachineUsable)
{
    for (const HookCase& c : HOOKS_ON_THE_WAY)
    {
        HookedFlow flow;
        flow.armed = c.hook;
        flow.fail = true;
        try
        {
            flow.machine.Fire(c.trigger);
            // Records the missing exception without throwing by default, so the checks below still
            // run for this hook.
            ADD_FAILURE() << c.hook << ": no failure came out of Fire";
        }
        catch (const std::runtime_error& failure)
        {
            EXPECT_EQ(failure.what(), "failure in " + std::string(c.hook));
        }
        // The steps already done stay done; the state is not changed, and the
        // trigger fired before the failure was dropped with the queue.
        EXPECT_EQ(flow.machine.currentState(), States::Idle) << c.hook;
        EXPECT_EQ(IsActive(flow.machine, States::Idle), c.idleStillActive) << c.hook;
        // The throw skips Hook's own trace line, and no state change was logged. Had the queued
        // Finish still run in Idle, a "not configured" line would stand here.
        EXPECT_TRUE(flow.trace.empty()) << c.hook;

        flow.armed.clear();
        // The same machine now has to go all the way, including the cases where Idle is already
        // marked left. A Finish left over from the failed run would add a line to the trace.
        flow.machine.Fire(Triggers::Start);
        flow.machine.Fire(Triggers::Finish);
        EXPECT_EQ(flow.trace, (Trace{"log: CURRENT STATE Game", "log: CURRENT STATE Win"}))
            << c.hook;
    }
}

TEST_F(StateMachineTest, TriggersFiredFromOneActionRunInTheOrderFired)
{
    // Finish then Lose leads Game -> Win -> Idle; the other order would lead
    // Game -> Fail -> Game.
    machine.Configure(States::Default).Permit(Triggers::Init, States::Game);
    machine.Configure(States::Game)
        .OnEnter(
            [this]
            {
                // Both calls only queue, because the Init transition is still running. Their
                // targets are looked up later, each from the state current by then: Finish from
                // Game, Lose from Win.
                machine.Fire(Triggers::Finish);
                machine.Fire(Triggers::Lose);
            })
        .Permit(Triggers::Finish, States::Win)
        .Permit(Triggers::Lose, States::Fail);
    machine.Configure(States::Win).Permit(Triggers::Lose, States::Idle);
    machine.Configure(States::Fail).Permit(Triggers::Finish, States::Game);
    machine.Configure(States::Idle);

    machine.Fire(Triggers::Init);

    EXPECT_EQ(trace, (Trace{"log: CURRENT STATE Game", "log: CURRENT STATE Win",
                            "log: CURRENT STATE Idle"}));
}

TEST_F(StateMachineTest, EachMachineHasItsOwnQueue)
{
    // A parent enters a child's state; the child builds its own flow at once
    // and reports back to the parent from inside it, as the game's stages do.
    Machine child(States::Default);
    child.Configure(States::Default).Permit(Triggers::Init, States::Game);
    child.Configure(States::Game)
        .OnEnter(
            [this]
            {
                // Here machine is the parent, still in the middle of its own Init. Finish
                // therefore waits in the parent's queue, and the call returns with Default as the
                // current state.
                machine.Fire(Triggers::Finish);
                trace.push_back("parent Fire returned in " + EnumName(machine.currentState()));
            });
    machine.Configure(States::Default).Permit(Triggers::Init, States::Game);
    // The child has no transition in progress, so its Init runs to the end, log line included,
    // within this entry action.
    machine.Configure(States::Game)
        .OnEnter([&child] { child.Fire(Triggers::Init); })
        .Permit(Triggers::Finish, States::Win);
    machine.Configure(States::Win);

    machine.Fire(Triggers::Init);

    EXPECT_EQ(trace, (Trace{
                         "parent Fire returned in Default",
                         "log: CURRENT STATE Game",  // the child's transition, at once
                         "log: CURRENT STATE Game",  // then the parent's
                         "log: CURRENT STATE Win",
                     }));
    EXPECT_EQ(child.currentState(), States::Game);
    EXPECT_EQ(machine.currentState(), States::Win);
}

TEST(StateMachineLifetime, HookMayDestroyTheMachineItRunsIn)
{
    // A controller that rebuilds its flow from inside that flow's transition.
    Trace trace;
    RecordingLogSink sink(trace);
    // Held by pointer so that a hook can destroy the machine and the test can go on using trace
    // and sink.
    auto machine = std::make_unique<Machine>(States::Default);
    machine->Configure(States::Default).Permit(Triggers::Init, States::Game);
    machine->Configure(States::Game)
        .OnEnter(
            [&]
            {
                machine->Fire(Triggers::Finish);
                // The machine goes away while its own Fire is still on the stack. The next
                // statement uses a capture of this closure, so the running closure must outlive
                // the machine as well.
                machine.reset();
                trace.push_back("machine destroyed");
            })
        .OnEnter([&trace] { trace.push_back("second entry action"); })
        .Permit(Triggers::Finish, States::Win);
    // Would write a line if the queued Finish were still carried out, so its absence from the
    // trace is part of the check.
    machine->Configure(States::Win).OnEnter([&trace] { trace.push_back("Win entered"); });

    machine->Fire(Triggers::Init);

    // The transition in progress completes; the queued Finish goes with the
    // machine.
    EXPECT_EQ(trace,
              (Trace{"machine destroyed", "second entry action", "log: CURRENT STATE Game"}));
    EXPECT_EQ(machine, nullptr);
}

TEST_F(StateMachineTest, OwnTargetsComeFirstAndTheAnyStateIsTheFallback)
{
    const auto yes = [] { return true; };
    const auto no = [] { return false; };
    // The return type has to be spelled out: a body that only throws would be deduced as void,
    // which cannot serve as a guard.
    const auto throws = []() -> bool { throw std::runtime_error("guard failed"); };
    struct Case
    {
        const char* name;
        // When false, the AnyState configuration exists but is not declared as the fallback, so a
        // failed own lookup has nowhere to go.
        bool declareAnyState;
        std::function<void(Configuration& game, Configuration& any)> configure;
        States expected;
        // Holds the lines of the Finish step alone and is empty where the machine must stay
        // silent.
        Trace log;
    };
    // The exit action is part of the expected text, so a case that reports the right state without
    // properly leaving Game would fail.
    const Trace toWin = {"Game exit action", "log: CURRENT STATE Win"};
    const Trace toFail = {"Game exit action", "log: CURRENT STATE Fail"};
    const std::vector<Case> cases = {
        {"own target wins over the any-state's", true,
         [](Configuration& game, Configuration& any)
         {
             game.Permit(Triggers::Finish, States::Win);
             any.Permit(Triggers::Finish, States::Fail);
         },
         States::Win, toWin},
        {"first true guard wins", true,
         [&](Configuration& game, Configuration&)
         {
             // Targets of one trigger are tried in the order permitted: the first guard says no,
             // the second says yes and gives Win, and the third is not needed.
             game.PermitIf(Triggers::Finish, States::Fail, no)
                 .PermitIf(Triggers::Finish, States::Win, yes)
                 .PermitIf(Triggers::Finish, States::Fail, yes);
         },
         States::Win, toWin},
        {"false guard falls through to a later plain target", true,
         [&](Configuration& game, Configuration&) {
             game.PermitIf(Triggers::Finish, States::Fail, no)
                 .Permit(Triggers::Finish, States::Win);
         },
         States::Win, toWin},
        {"plain target shadows a later guarded one", true,
         [&](Configuration& game, Configuration&) {
             // A target without a guard always matches, so those permitted after it for the same
             // trigger are out of reach.
             game.Permit(Triggers::Finish, States::Win)
                 .PermitIf(Triggers::Finish, States::Fail, yes);
         },
         States::Win, toWin},
        {"own guards all false: silence though the any-state permits",
         true,
         [&](Configuration& game, Configuration& any)
         {
             // Having targets for the trigger is enough to end the search here. With all of them
             // refused, the any-state is not asked, and no "not configured" line appears either.
             game.PermitIf(Triggers::Finish, States::Win, no);
             any.Permit(Triggers::Finish, States::Fail);
         },
         States::Game,
         {}},
        {"no own targets: the any-state's target", true,
         [](Configuration&, Configuration& any) { any.Permit(Triggers::Finish, States::Fail); },
         States::Fail, toFail},
        {"own guard throws: the any-state's target", true,
         [&](Configuration& game, Configuration& any)
         {
             // A guard that throws is treated differently from one that says no: the exception
             // stays inside Fire and the any-state is asked instead.
             game.PermitIf(Triggers::Finish, States::Win, throws);
             any.Permit(Triggers::Finish, States::Fail);
         },
         States::Fail, toFail},
        {"own guard throws, no any-state: silence",
         false,
         [&](Configuration& game, Configuration&)
         { game.PermitIf(Triggers::Finish, States::Win, throws); },
         States::Game,
         {}},
        {"any-state guards all false: silence",
         true,
         [&](Configuration&, Configuration& any)
         { any.PermitIf(Triggers::Finish, States::Fail, no); },
         States::Game,
         {}},
        {"permitted nowhere: one log line",
         true,
         [](Configuration& game, Configuration& any)
         {
             // Each state has a target, but for another trigger, so Finish is unknown to both.
             // That alone brings the log line; a guard that refuses stays silent.
             game.Permit(Triggers::Lose, States::Fail);
             any.Permit(Triggers::ExitRequest, States::Fail);
         },
         States::Game,
         {"log: 'Finish' trigger is not configured for 'Game' state."}},
    };
    for (const Case& c : cases)
    {
        Machine own(States::Default);
        own.Configure(States::Default).Permit(Triggers::Init, States::Game);
        Configuration& game =
            own.Configure(States::Game).OnExit([this] { trace.push_back("Game exit action"); });
        // Configured in each case, so there is always an object to hand to the case's function.
        // Whether it acts as the fallback depends on the declaration below.
        Configuration& any = own.Configure(States::AnyState);
        if (c.declareAnyState)
        {
            any.SetAsAnyState();
        }
        // Both possible targets have to exist before Finish is fired, whichever one the case
        // picks.
        own.Configure(States::Win);
        own.Configure(States::Fail);
        c.configure(game, any);
        own.Fire(Triggers::Init);
        // Removes the line logged on entering Game, which belongs to the setup.
        trace.clear();

        own.Fire(Triggers::Finish);

        EXPECT_EQ(own.currentState(), c.expected) << c.name;
        EXPECT_EQ(trace, c.log) << c.name;
    }
}

// Runs operation and checks it throws exactly Failure with text.
template <class Failure>
void ExpectFailure(const std::function<void()>& operation, const std::string& text)
{
    // Exceptions unrelated to Failure are not handled here and pass on to the caller.
    try
    {
        operation();
        ADD_FAILURE() << "no failure, expected: " << text;
    }
    catch (const Failure& failure)
    {
        // One side is a std::string, so the characters are compared and not the pointers.
        EXPECT_EQ(failure.what(), text);
    }
}

TEST_F(StateMachineTest, MisuseFailsWithTheGameTexts)
{
    const std::string notConfigured = " is not configured yet so no representation exists for it!";

    // Naming a start state does not configure it, so lookup, Fire and ToString each fail with the
    // same kind of message.
    Machine empty(States::Default);
    ExpectFailure<NotSupportedError>([&] { empty.GetStateRepresentation(States::Win); },
                                     "State Win" + notConfigured);
    ExpectFailure<NotSupportedError>([&] { empty.Fire(Triggers::Init); },
                                     "State Default" + notConfigured);
    ExpectFailure<NotSupportedError>([&] { empty.ToString(); }, "State Default" + notConfigured);

    // Permit accepts a target that is not configured yet. The gap shows only when Init is fired,
    // and the machine then stays in Default.
    machine.Configure(States::Default)
        .Permit(Triggers::Init, States::Win)
        .OnExit(Note("Default exit action"));
    machine.Configure(States::AnyState).SetAsAnyState();
    ExpectFailure<NotSupportedError>([&] { machine.Fire(Triggers::Init); },
                                     "State Win" + notConfigured);
    EXPECT_EQ(machine.currentState(), States::Default);

    // The second declaration fails whichever state makes it, naming the first.
    ExpectFailure<StateMachineError>([&] { machine.Configure(States::Fail).SetAsAnyState(); },
                                     "AnyState already set: AnyState");
    ExpectFailure<StateMachineError>([&] { machine.Configure(States::AnyState).SetAsAnyState(); },
                                     "AnyState already set: AnyState");

    // When the current state's guard fails, the any-state must answer; one
    // without targets for the trigger fails like any other lookup.
    machine.Configure(States::Win);
    machine.Configure(States::Fail);
    // Configuring a known state again returns its existing configuration, so this adds a Lose
    // target beside the Init one.
    machine.Configure(States::Default)
        .PermitIf(Triggers::Lose, States::Fail,
                  []() -> bool { throw std::runtime_error("guard failed"); });
    ExpectFailure<KeyNotFoundError>([&] { machine.Fire(Triggers::Lose); },
                                    "No transition present for trigger Lose");
    // Default has no Finish target, so the any-state's guard is asked. There is no further
    // fallback behind it, and its exception leaves Fire unchanged, unlike one from the current
    // state's guard.
    machine.Configure(States::AnyState)
        .PermitIf(Triggers::Finish, States::Win,
                  []() -> bool { throw std::runtime_error("any-state guard failed"); });
    ExpectFailure<std::runtime_error>([&] { machine.Fire(Triggers::Finish); },
                                      "any-state guard failed");
    // The sink writes here too, so none of the failures above may have logged a line.
    EXPECT_TRUE(trace.empty());
}

TEST_F(StateMachineTest, ToStringListsTheCurrentStateAndItsTriggers)
{
    struct Case
    {
        std::function<void(Machine&)> configure;
        std::string text;
    };
    // The state's own triggers come first in the order permitted, followed by those of the
    // any-state not yet listed. In the last case Default gives ExitRequest and Init, its second
    // ExitRequest adds nothing, and the any-state adds only Retry. Each name brings its own ", ",
    // so the text ends with one, or right after the colon and space when nothing is permitted.
    const std::vector<Case> cases = {
        {[](Machine& m)
         {
             m.Configure(States::Default).Permit(Triggers::Init, States::Idle);
             m.Configure(States::AnyState)
                 .SetAsAnyState()
                 .Permit(Triggers::ExitRequest, States::Default);
         },
         "Current state: Default | Permitted triggers: Init, ExitRequest, "},
        {[](Machine& m) { m.Configure(States::Default); },
         "Current state: Default | Permitted triggers: "},
        {[](Machine& m)
         {
             m.Configure(States::Default)
                 .Permit(Triggers::ExitRequest, States::Idle)
                 .Permit(Triggers::Init, States::Idle)
                 .Permit(Triggers::ExitRequest, States::Win);
             m.Configure(States::AnyState)
                 .SetAsAnyState()
                 .Permit(Triggers::Init, States::Fail)
                 .Permit(Triggers::Retry, States::Fail);
         },
         "Current state: Default | Permitted triggers: ExitRequest, Init, Retry, "},
    };
    for (const Case& c : cases)
    {
        Machine own(States::Default);
        c.configure(own);
        EXPECT_EQ(own.ToString(), c.text);
    }
}

TEST_F(StateMachineTest, ConfigureTwiceKeepsTheFirstConfigurationAndController)
{
    RecordingController first("first", trace);
    RecordingController second("second", trace);
    Configuration& configured = machine.Configure(States::Game, &first);
    // Both later calls return the first configuration. Neither another controller nor leaving the
    // controller out replaces the one given at first.
    EXPECT_EQ(&machine.Configure(States::Game, &second), &configured);
    EXPECT_EQ(&machine.Configure(States::Game), &configured);

    // A state configured after the machine has started takes part from then on.
    machine.Configure(States::Default).Permit(Triggers::Init, States::Game);
    machine.Fire(Triggers::Init);
    // Only "first" may be called. It receives null because Game has no builder to make a record
    // for it.
    EXPECT_EQ(trace, (Trace{"first.OnEntered(null)", "log: CURRENT STATE Game"}));
}

}  // namespace
}  // namespace Morvane::StateMachine
