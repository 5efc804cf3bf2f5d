/*
 * Steps an engine frame by frame and checks the exact order in which components, frame hooks,
 * routines and async tasks run. Probes and callbacks append lines to one trace vector, which a
 * test compares as a whole, so a missing, extra or misplaced call fails it. Changes are made
 * either between frames or from inside a callback, because the engine has to treat the two
 * differently. Later tests cover the clock, cancellation on destruction, and the searches by type
 * and name, whose kept results must follow every change to the scene.
 */
#include "platform/engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/async.h"
#include "statemachine/log_sink.h"
#include "support/engine_fixture.h"
#include "support/lifecycle_trace.h"

namespace ks
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TraceProbe;

// The probes are given this trace by reference, so lines from different objects land in one list
// in the order the calls really happened.
class EngineLifecycle : public ks::testing::EngineFixture
{
protected:
    // On an active object Awake and OnEnable run inside AddComponent, before this returns. A test
    // that sets onAwake or onEnable must therefore create the object with deferLifecycle, or
    // inactive, and set the callback before the object is built or activated.
    TraceProbe& Probe(SceneObject& object) { return object.AddComponent<TraceProbe>(trace); }

    std::vector<std::string> trace;
};

TEST_F(EngineLifecycle, OneComponentFromCreationToDestruction)
{
    SceneObject& a = SceneObject::Create("A");
    Probe(a);
    // Marker lines separate what ran at once, during the calls between frames, from what ran
    // inside a frame.
    trace.push_back("--frame 1");
    Frames(1);
    trace.push_back("--frame 2");
    Frames(1);
    // Both switches act immediately, so the trace gets OnDisable and OnEnable before the marker of
    // frame 3. Awake and Start belong to the first activation and are not repeated.
    a.SetActive(false);
    a.SetActive(true);
    // Only marks the object. Frame 3 then shows no Update or LateUpdate, just OnDisable and
    // OnDestroy.
    Destroy(a);
    trace.push_back("--frame 3");
    Frames(1);

    EXPECT_THAT(trace,
                ElementsAre("A.Awake", "A.OnEnable", "--frame 1", "A.Start", "A.Update",
                            "A.LateUpdate", "--frame 2", "A.Update", "A.LateUpdate", "A.OnDisable",
                            "A.OnEnable", "--frame 3", "A.OnDisable", "A.OnDestroy"));
}

TEST_F(EngineLifecycle, ObjectCreatedDuringUpdateStartsNextFrame)
{
    TraceProbe& a = Probe(SceneObject::Create("A"));
    a.onUpdate = [&]
    {
        // Limits the creation to the first frame; without it frame 2 would create another B and
        // add its lines to the trace. B is awakened inside A.Update, but its Start, and with it
        // its first Update and LateUpdate, waits for frame 2.
        if (Time::FrameCount() == 1)
        {
            Probe(SceneObject::Create("B"));
        }
    };
    trace.push_back("--frame 1");
    Frames(1);
    trace.push_back("--frame 2");
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable", "--frame 1", "A.Start", "A.Update",
                                   "B.Awake", "B.OnEnable", "A.LateUpdate", "--frame 2", "B.Start",
                                   "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(EngineLifecycle, ComponentStartedDuringStartRunsThisFrame)
{
    TraceProbe& a = Probe(SceneObject::Create("A"));
    SceneObject& b = SceneObject::Create({.name = "B", .active = false});
    Probe(b);
    // B has not been awakened yet, so this call runs its Awake and OnEnable nested inside A.Start.
    // The start step then still picks B up, unlike an object created during Update, which has
    // missed that step.
    a.onStart = [&] { b.SetActive(true); };
    Frames(1);

    EXPECT_THAT(trace,
                ElementsAre("A.Awake", "A.OnEnable", "A.Start", "B.Awake", "B.OnEnable", "B.Start",
                            "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(EngineLifecycle, ActivationDuringAwakeWakesTheOtherObjectFirst)
{
    SceneObject& c = SceneObject::Create({.name = "C", .active = false});
    Probe(c);
    SceneObject& a = SceneObject::Create({.name = "A", .deferLifecycle = true});
    TraceProbe& probe = Probe(a);
    // The nested activation runs to its end before SetActive returns, so both of C's lines come
    // between A.Awake and A.OnEnable.
    probe.onAwake = [&] { c.SetActive(true); };
    a.CompleteBuild();

    EXPECT_THAT(trace, ElementsAre("A.Awake", "C.Awake", "C.OnEnable", "A.OnEnable"));
}

TEST_F(EngineLifecycle, DeactivatingItselfDuringAwakeSkipsOnEnable)
{
    SceneObject& a = SceneObject::Create({.name = "A", .deferLifecycle = true});
    // The first probe switches the object off in its own Awake, so CompleteBuild stops there: no
    // OnEnable for it and no Awake for the second probe. On reactivation the first gets only its
    // missing OnEnable, then the second gets Awake and OnEnable. Each component is thus enabled
    // before the next one is awakened.
    Probe(a).onAwake = [&] { a.SetActive(false); };
    Probe(a);
    a.CompleteBuild();
    Frames(1);
    a.SetActive(true);
    Frames(1);

    // The second probe is awakened only when the object is active again.
    EXPECT_THAT(trace,
                ElementsAre("A.Awake", "A.OnEnable", "A.Awake", "A.OnEnable", "A.Start", "A.Start",
                            "A.Update", "A.Update", "A.LateUpdate", "A.LateUpdate"));
}

TEST_F(EngineLifecycle, DestructionDuringUpdateSkipsTheRestOfTheFrame)
{
    TraceProbe& a = Probe(SceneObject::Create("A"));
    SceneObject& b = SceneObject::Create("B");
    Probe(b);
    // Gets Awake, OnEnable and Start out of the way, so after the clear the trace holds only the
    // frame in which B is destroyed.
    Frames(1);
    trace.clear();
    // B comes after A in the update order, so it is marked before its turn and loses both Update
    // and LateUpdate. Its OnDisable and OnDestroy still wait until A.LateUpdate has run.
    a.onUpdate = [&] { Destroy(b); };
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"));
}

TEST_F(EngineLifecycle, ComponentAddedToInactiveObjectWaitsForActivation)
{
    SceneObject& a = SceneObject::Create({.name = "A", .active = false});
    Probe(a);
    // Frames alone must not wake the component: an inactive object gets no Awake either, so the
    // trace stays empty until SetActive.
    Frames(2);
    EXPECT_THAT(trace, IsEmpty());

    a.SetActive(true);
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(EngineLifecycle, DisablingDuringOnEnableHoldsBackStart)
{
    SceneObject& a = SceneObject::Create({.name = "A", .deferLifecycle = true});
    TraceProbe& probe = Probe(a);
    probe.onEnable = [&]
    {
        // The count is 0 until the first step, so only the OnEnable from CompleteBuild disables
        // the probe. The later SetEnabled(true) happens at count 1 and leaves it enabled, which
        // lets the held-back Start run.
        if (Time::FrameCount() == 0)
        {
            probe.SetEnabled(false);
        }
    };
    a.CompleteBuild();
    Frames(1);
    trace.push_back("--enable");
    probe.SetEnabled(true);
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "--enable", "A.OnEnable",
                                   "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(EngineLifecycle, DisabledComponentIsAwakenedButNotEnabled)
{
    SceneObject& a = SceneObject::Create({.name = "A", .deferLifecycle = true});
    // Set before the build is completed, so no OnDisable is recorded. Awake depends on the object
    // being active, while OnEnable, Start and the updates also need the component to be enabled.
    Probe(a).SetEnabled(false);
    a.CompleteBuild();
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("A.Awake"));
}

TEST_F(EngineLifecycle, DestroyingAHierarchyDisablesAllBeforeDestroyingAny)
{
    SceneObject& parent = SceneObject::Create("P");
    SceneObject& child = SceneObject::Create({.name = "C", .parent = &parent.GetTransform()});
    SceneObject& inactive =
        SceneObject::Create({.name = "I", .parent = &parent.GetTransform(), .active = false});
    Probe(parent);
    Probe(child);
    Probe(inactive);
    Frames(1);
    trace.clear();
    // The reference does not keep the child alive; it only tells whether it still exists, which is
    // how the test sees the deletion without touching a freed object.
    Ref<SceneObject> childRef = child;
    Destroy(parent);
    EXPECT_TRUE(childRef.IsAlive()) << "destruction waits for the end of the frame";
    Frames(1);

    // The never-activated object was never awakened, so it gets no OnDestroy.
    EXPECT_THAT(trace, ElementsAre("P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"));
    EXPECT_FALSE(childRef.IsAlive());
}

TEST_F(EngineLifecycle, MovingOutOfADoomedParentSavesAChildAndMovingInDoomsIt)
{
    SceneObject& doomed = SceneObject::Create("Doomed");
    SceneObject& saved = SceneObject::Create({.name = "Saved", .parent = &doomed.GetTransform()});
    SceneObject& joiner = SceneObject::Create("Joiner");
    Probe(saved);
    Probe(joiner);
    Destroy(doomed);
    // The mark reaches down from the parent: Destroy was called on Doomed only, yet its child
    // already reports it.
    EXPECT_TRUE(saved.IsBeingDestroyed());
    trace.clear();
    // Both moves take effect at once. Saved leaves the marked hierarchy and goes on to a normal
    // first frame, while Joiner gets its OnDisable inside SetParent. Joiner is then already
    // disabled when the frame ends, so only OnDestroy is left for it.
    saved.GetTransform().SetParent(nullptr);
    joiner.GetTransform().SetParent(&doomed.GetTransform());
    EXPECT_FALSE(saved.IsBeingDestroyed());
    EXPECT_TRUE(joiner.IsBeingDestroyed());
    Frames(1);

    // Something doomed is never enabled again: the joiner is disabled as it
    // moves in.
    EXPECT_THAT(trace, ElementsAre("Joiner.OnDisable", "Saved.Start", "Saved.Update",
                                   "Saved.LateUpdate", "Joiner.OnDestroy"));
}

TEST_F(EngineLifecycle, DestroyingOneComponentKeepsTheObject)
{
    SceneObject& a = SceneObject::Create("A");
    TraceProbe& first = a.AddComponent<TraceProbe>(trace, "First");
    a.AddComponent<TraceProbe>(trace, "Second");
    Frames(1);
    trace.clear();
    Ref<Component> firstRef = first;
    // The component is hidden from GetComponent and GetComponents immediately, but it stays in the
    // object until the end of the frame, where OnDisable and OnDestroy run and ComponentCount
    // drops to 1.
    Destroy(first);
    EXPECT_EQ(a.GetComponent<TraceProbe>(), a.GetComponents<TraceProbe>().front());
    EXPECT_EQ(a.GetComponents<TraceProbe>().size(), 1u)
        << "a component being destroyed is not found";
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("Second.Update", "Second.LateUpdate", "First.OnDisable",
                                   "First.OnDestroy"));
    EXPECT_FALSE(firstRef.IsAlive());
    EXPECT_EQ(a.ComponentCount(), 1u);
}

TEST_F(EngineLifecycle, ComponentDestroyingItselfInAwakeIsNeverEnabled)
{
    SceneObject& a = SceneObject::Create({.name = "A", .deferLifecycle = true});
    TraceProbe& duplicate = Probe(a);
    // The first probe has been awakened, so it still gets OnDestroy at the end of the frame. It
    // was never enabled, so it gets no OnDisable, and switching the object off and on must not
    // enable it either: those two lines come from the second probe.
    duplicate.onAwake = [&] { Destroy(duplicate); };
    Probe(a);
    a.CompleteBuild();
    a.SetActive(false);
    a.SetActive(true);
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable",
                                   "A.Start", "A.Update", "A.LateUpdate", "A.OnDestroy"));
}

TEST_F(EngineLifecycle, DestructionAskedForDuringOnDestroyHappensInTheSameFrame)
{
    TraceProbe& a = Probe(SceneObject::Create("A"));
    SceneObject& b = SceneObject::Create("B");
    Probe(b);
    // The request arrives while the end-of-frame destruction is already running. It must be picked
    // up in that same step, so B, which has had a whole normal frame, is disabled and destroyed
    // straight after A.
    a.onDestroy = [&] { Destroy(b); };
    Destroy(a.GetObject());
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B.Start",
                                   "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy",
                                   "B.OnDisable", "B.OnDestroy"));
}

TEST_F(EngineLifecycle, DeferredBuildAwakensTheWholeHierarchyInOrder)
{
    SceneObject& root = SceneObject::Create({.name = "Root", .deferLifecycle = true});
    // The child is not deferred itself, but it waits because its root is. Its probe is added
    // before the root's, so the expected order shows that awakening follows the hierarchy and not
    // the order in which components were added.
    SceneObject& child = SceneObject::Create({.name = "Child", .parent = &root.GetTransform()});
    Probe(child);
    Probe(root);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    root.CompleteBuild();
    EXPECT_THAT(trace, ElementsAre("Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"));
}

TEST_F(EngineLifecycle, EngineTeardownDestroysEverything)
{
    // Declared outside the inner scope because the probes still write to it while the inner engine
    // is being destroyed.
    std::vector<std::string> outer;
    {
        Engine inner;
        EXPECT_EQ(Engine::Current(), &inner);
        SceneObject::Create("Kept").AddComponent<TraceProbe>(outer);
        // Create uses the current engine, so both objects belong to the inner one. Kept was made
        // first but is torn down last, after the objects of the ordinary scene.
        DontDestroyOnLoad(*inner.FindObject("Kept"));
        SceneObject::Create("Plain").AddComponent<TraceProbe>(outer);
    }
    EXPECT_EQ(Engine::Current(), &engine);
    EXPECT_THAT(outer, ElementsAre("Kept.Awake", "Kept.OnEnable", "Plain.Awake", "Plain.OnEnable",
                                   "Plain.OnDisable", "Plain.OnDestroy", "Kept.OnDisable",
                                   "Kept.OnDestroy"));
}

// Uses no fixture, so no other engine is alive and the last check can expect null. Removing an
// older engine must leave the current one alone: with first and second alive, dropping first still
// gives second, and dropping second after third was made still gives third.
TEST(EngineCurrent, IsTheNewestLiveEngineWhateverTheOrderTheyGo)
{
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), second.get());
    first.reset();
    EXPECT_EQ(Engine::Current(), second.get());
    auto third = std::make_unique<Engine>();
    second.reset();
    EXPECT_EQ(Engine::Current(), third.get());
    third.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
}

class EngineFrame : public ks::testing::EngineFixture
{
protected:
    std::vector<std::string> trace;
};

// The hooks are registered in an order unlike the one they run in, with Render first in the table
// but last in the frame. A phase's hook runs after the engine's own work for that phase, so its
// label follows the component lines. B is destroyed during A.Update, so it has a Start line but no
// Update, and its teardown comes before the end-of-frame hook.
TEST_F(EngineFrame, StepsRunInTheirDocumentedOrder)
{
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Render, "render"},           {FramePhase::Input, "input"},
        {FramePhase::Collision, "collision"},     {FramePhase::Async, "async"},
        {FramePhase::Start, "after start"},       {FramePhase::Update, "after update"},
        {FramePhase::Routines, "after routines"}, {FramePhase::Tweens, "tweens"},
        {FramePhase::LateUpdate, "after late"},   {FramePhase::EndOfFrame, "after end"},
    };
    for (const auto& [phase, label] : phases)
    {
        engine.AddFrameHook(phase, [this, label](float) { trace.push_back(label); });
    }
    TraceProbe& a = SceneObject::Create("A").AddComponent<TraceProbe>(trace);
    SceneObject& b = SceneObject::Create("B");
    b.AddComponent<TraceProbe>(trace);
    // The vector is passed as a parameter and not captured. Captures live in the lambda object, a
    // temporary that is gone when this statement ends, while parameters are kept in the
    // coroutine's own frame and stay usable after it resumes. The task below is written the same
    // way.
    a.StartRoutine(
        [](std::vector<std::string>& into) -> Routine
        {
            co_await NextFrame();
            into.push_back("routine resumed");
        }(trace));
    a.onUpdate = [&] { Destroy(b); };
    SceneObject::Create("C").AddComponent<TraceProbe>(trace);
    [](std::vector<std::string>& into) -> Task<>
    {
        co_await Delay(0);
        into.push_back("async resumed");
    }(trace)
                                              .Forget();
    // Drops the Awake and OnEnable lines from the setup. The routine and the task are already
    // waiting at their first suspension by now, so both resume inside the frame being checked.
    trace.clear();
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("input", "collision", "async resumed", "async", "A.Start",
                                   "B.Start", "C.Start", "after start", "A.Update", "C.Update",
                                   "after update", "routine resumed", "after routines", "tweens",
                                   "A.LateUpdate", "C.LateUpdate", "after late", "B.OnDisable",
                                   "B.OnDestroy", "after end", "render"));
}

TEST_F(EngineFrame, HooksAddedOrRemovedDuringAStepTakeEffectNextFrame)
{
    // Declared before the first hook because that hook captures it by reference; it gets its value
    // below, before any frame runs.
    FrameHookId second;
    FrameHookId first = engine.AddFrameHook(
        FramePhase::Input,
        [&](float)
        {
            trace.push_back("first");
            // The second hook has not had its turn yet, so removing it here keeps it from running
            // even in this frame. The hook added on the next line is held back until frame 2.
            engine.RemoveFrameHook(second);
            engine.AddFrameHook(FramePhase::Input, [&](float) { trace.push_back("late"); });
        });
    second = engine.AddFrameHook(FramePhase::Input, [&](float) { trace.push_back("second"); });
    Frames(1);
    // Without this the first hook would run again in frame 2, putting another line in the trace
    // and adding one more late hook.
    engine.RemoveFrameHook(first);
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("first", "late"));
}

struct ClampCase
{
    float frameTime;
    float expected;
};

class EngineClock : public ::testing::TestWithParam<ClampCase>
{
};

// One step from a new engine at normal time scale makes game time equal to the clamped delta. The
// expected value is widened from the same float because 0.05f and the double 0.05 differ by more
// than a double comparison allows. The frame is counted even when its delta is 0.
TEST_P(EngineClock, FrameTimeIsClampedIntoZeroToMax)
{
    Engine engine({.fixedDeltaTime = 0.02f, .maxDeltaTime = 0.05f});
    engine.Step(GetParam().frameTime);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), GetParam().expected);
    EXPECT_DOUBLE_EQ(Time::GameTime(), static_cast<double>(GetParam().expected));
    EXPECT_EQ(Time::FrameCount(), 1u);
}

// Times past the limit, such as 3 seconds or infinity, become 0.05 and negative ones become 0. NaN
// needs its own case: every ordering comparison with it is false, so a plain clamp can let it
// through, and it would then spoil the summed times for good.
INSTANTIATE_TEST_SUITE_P(Cases, EngineClock,
                         ::testing::Values(ClampCase{0.01f, 0.01f}, ClampCase{0.05f, 0.05f},
                                           ClampCase{3.0f, 0.05f}, ClampCase{-1.0f, 0.0f},
                                           ClampCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           ClampCase{std::numeric_limits<float>::infinity(),
                                                     0.05f}));

TEST_F(EngineFrame, TimeScaleScalesDeltaAndGameTimeButNotUnscaled)
{
    Frames(2);
    // Two frames at full speed and two at half give 2 + 2 * 0.5 = 3 sixtieths of game time against
    // 4 sixtieths unscaled. The totals are compared with a tolerance because they are sums of
    // rounded float deltas.
    Time::SetTimeScale(0.5f);
    Frames(2);

    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::GameTime(), 3.0 / 60.0, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 4.0 / 60.0, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 4u);
}

TEST_F(EngineFrame, AWaitStartedByACollisionCallbackCountsAsThisFrame)
{
    EXPECT_EQ(AsyncScheduler::Current(), &engine.Async());
    // The collision step comes before the async step of the same frame, so a zero delay started
    // here could be resumed a moment later. The wait must count from frame 1 and therefore resume
    // in frame 2. The third frame shows that it resumes only once.
    engine.AddFrameHook(FramePhase::Collision,
                        [&](float)
                        {
                            if (Time::FrameCount() == 1)
                            {
                                [](std::vector<std::string>& into) -> Task<>
                                {
                                    co_await Delay(0);
                                    into.push_back("resumed@" + std::to_string(Time::FrameCount()));
                                }(trace)
                                                                          .Forget();
                            }
                        });
    Frames(3);

    EXPECT_THAT(trace, ElementsAre("resumed@2"));
}

// Has one wait running before destruction and starts another during it, both on the component's
// destroy token. The trace then shows when the token is cancelled relative to OnDestroy.
class Fuse : public Component
{
public:
    explicit Fuse(std::vector<std::string>& into) : trace(&into) {}

    Task<> Burn()
    {
        try
        {
            // Long enough that the test expects cancellation, and not the end of the delay, to
            // resume it.
            co_await Delay(10000, GetDestroyCancellationToken());
        }
        catch (const OperationCanceled&)
        {
            trace->push_back("cancelled@" + std::to_string(Time::FrameCount()));
            // Rethrown so that the task itself ends as cancelled and does not look like a normal
            // finish; the test then checks that this puts nothing in the error log.
            throw;
        }
    }

private:
    void OnDestroy() override
    {
        // Written first, so the trace shows that the token is still uncancelled while OnDestroy
        // runs. The token and the vector go to the task as parameters, so it does not reach them
        // through the component, which is about to be deleted.
        trace->push_back("OnDestroy");
        // Asked for during OnDestroy: still cancelled with the rest.
        [](CancellationToken token, std::vector<std::string>& into) -> Task<>
        {
            co_await WaitForCancellation(token);
            into.push_back("late token cancelled");
        }(GetDestroyCancellationToken(), *trace)
                                                                           .Forget();
    }

    std::vector<std::string>* trace;
};

TEST_F(EngineFrame, DestroyTokenIsCancelledRightAfterOnDestroy)
{
    // Destroying the component alone and destroying its object must give the same order. The
    // engine is shared by both passes, so the frame number is read each time: the first pass
    // expects cancelled@2, the second cancelled@4.
    for (const bool wholeObject : {false, true})
    {
        trace.clear();
        SceneObject& object = SceneObject::Create("Fuse");
        Fuse& fuse = object.AddComponent<Fuse>(trace);
        fuse.Burn().Forget();
        Frames(1);
        if (wholeObject)
        {
            Destroy(object);
        }
        else
        {
            Destroy(fuse);
        }
        Frames(1);

        const std::string frame = std::to_string(Time::FrameCount());
        EXPECT_THAT(trace, ElementsAre("OnDestroy", "cancelled@" + frame, "late token cancelled"))
            << (wholeObject ? "object destroyed" : "component destroyed");
    }
    EXPECT_THAT(log.Texts(LogChannel::Error), ::testing::IsEmpty())
        << "a cancelled sequence ends quietly";
}

TEST_F(EngineFrame, StateMachineLinesGoToTheDebugLog)
{
    // Written through the state machine's own log function; the fixture's captured log must
    // receive the line without the test connecting the two.
    Morvane::StateMachine::WriteLogLine("CURRENT STATE Game");
    EXPECT_TRUE(log.Contains("CURRENT STATE Game"));
}

// Overrides nothing, so it adds no lifecycle lines and serves only as something to search for.
class Marker : public Component
{
};

class OtherMarker : public Marker
{
};

// Creation order and the order of adding markers are both mixed up on purpose, so only scene and
// hierarchy order can give the expected lists. The name f1 appears twice because a search for
// Marker also finds the OtherMarker on it. The object kept was made in the second scene but comes
// last, since DontDestroyOnLoad moves it behind the ordinary scenes.
TEST_F(EngineFrame, FindingFollowsSceneThenHierarchyOrder)
{
    Scene& first = engine.Scenes().CreateScene("First");
    Scene& second = engine.Scenes().CreateScene("Second");
    // Made out of order: the order found is the scenes' and hierarchies'.
    SceneObject& s2 = SceneObject::Create({.name = "s2", .scene = &second});
    SceneObject& f1 = SceneObject::Create({.name = "f1", .scene = &first});
    SceneObject& f1child = SceneObject::Create({.name = "f1child", .parent = &f1.GetTransform()});
    SceneObject& f2 = SceneObject::Create({.name = "f2", .scene = &first});
    SceneObject& hidden = SceneObject::Create({.name = "hidden", .scene = &first, .active = false});
    SceneObject& kept = SceneObject::Create({.name = "kept", .scene = &second});
    SceneObject& doomed = SceneObject::Create({.name = "doomed", .scene = &first});
    DontDestroyOnLoad(kept);
    for (SceneObject* object : {&s2, &f2, &f1child, &f1, &hidden, &kept, &doomed})
    {
        object->AddComponent<Marker>();
    }
    f1.AddComponent<OtherMarker>();
    // Marked but not yet deleted, as no frame follows. Searches must skip it already, even those
    // that include inactive objects.
    Destroy(doomed);

    auto names = [](const std::vector<Marker*>& found)
    {
        std::vector<std::string> result;
        for (const Marker* marker : found)
        {
            result.push_back(marker->Name());
        }
        return result;
    };
    EXPECT_THAT(names(engine.FindAllOfType<Marker>()),
                ElementsAre("f1", "f1", "f1child", "f2", "s2", "kept"));
    EXPECT_THAT(names(FindAllOfType<Marker>(true)),
                ElementsAre("f1", "f1", "f1child", "f2", "hidden", "s2", "kept"));
    EXPECT_EQ(FindFirstOfType<Marker>(), f1.GetComponent<Marker>());
    EXPECT_EQ(FindFirstOfType<OtherMarker>(), f1.GetComponent<OtherMarker>());
    EXPECT_EQ(FindObject("f1child"), &f1child);
    EXPECT_EQ(FindObject("hidden"), nullptr);
    EXPECT_EQ(FindObject("hidden", true), &hidden);
    EXPECT_EQ(FindObject("doomed", true), nullptr);
}


// An interface a component may also implement: found through the component
// lists like any component type.
class Tagged
{
public:
    virtual ~Tagged() = default;
};

// The Tagged part is a second base with its own address inside the object, so a search for the
// interface has to return an adjusted pointer. The expected values are therefore converted with
// static_cast.
class TaggedMarker : public Marker, public Tagged
{
};

TEST_F(EngineFrame, TypeChecksFindBasesDerivedTypesAndInterfaces)
{
    SceneObject& object = SceneObject::Create("object");
    Marker& plain = object.AddComponent<Marker>();
    OtherMarker& other = object.AddComponent<OtherMarker>();
    TaggedMarker& tagged = object.AddComponent<TaggedMarker>();

    EXPECT_THAT(object.GetComponents<Marker>(), ElementsAre(&plain, &other, &tagged));
    EXPECT_THAT(object.GetComponents<OtherMarker>(), ElementsAre(&other));
    EXPECT_THAT(object.GetComponents<Tagged>(), ElementsAre(static_cast<Tagged*>(&tagged)));
    EXPECT_EQ(object.GetComponents<Component>().size(), 3u);
    // A plain Marker is not an OtherMarker, so the downward cast gives null, while the cast to a
    // base succeeds.
    EXPECT_EQ(ComponentCast<OtherMarker>(&plain), nullptr);
    EXPECT_EQ(ComponentCast<Marker>(&tagged), &tagged);
    EXPECT_EQ(FindFirstOfType<Tagged>(), static_cast<Tagged*>(&tagged));
    EXPECT_EQ(plain.TypeNumber() == other.TypeNumber(), false);
    // Two components of the same class share a number, while a derived class has one of its own.
    // This adds a fourth component, so it has to come after the count of three.
    EXPECT_EQ(object.AddComponent<Marker>().TypeNumber(), plain.TypeNumber());
}

// The engine keeps each search's result; every change a search can see must
// show in the next search, in scene order.
struct KeptListCase
{
    // Also becomes the last part of the test's name, so it must be unique and use only letters,
    // digits and underscores.
    const char* name;
    // Receives the objects in the order a, b, c, d, e, and a function that runs one frame, since a
    // case in the table has no access to the fixture's engine.
    std::function<void(std::vector<SceneObject*>& objects, const std::function<void()>& frame)>
        change;
    std::vector<std::string> expected;
};

// EngineFrame is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class KeptSearchLists : public EngineFrame, public ::testing::WithParamInterface<KeptListCase>
{
};

TEST_P(KeptSearchLists, FollowEveryChangeASearchCanSee)
{
    // a (b, c), d, and e inactive; each with a marker.
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create({.name = "b", .parent = &a.GetTransform()});
    SceneObject& c = SceneObject::Create({.name = "c", .parent = &a.GetTransform()});
    SceneObject& d = SceneObject::Create("d");
    SceneObject& e = SceneObject::Create({.name = "e", .active = false});
    std::vector<SceneObject*> objects{&a, &b, &c, &d, &e};
    for (SceneObject* object : objects)
    {
        object->AddComponent<Marker>();
    }
    auto names = [&]
    {
        std::vector<std::string> found;
        for (const Marker* marker : engine.AllOfType<Marker>())
        {
            found.push_back(marker->Name());
        }
        return found;
    };
    // This search also fills the kept list. Without it the search after the change would start
    // from nothing and could not show a stale result. The first-of-type search on the next line
    // does the same for its own path.
    ASSERT_THAT(names(), ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(FindFirstOfType<Marker>(), a.GetComponent<Marker>());

    GetParam().change(objects, [this] { Frames(1); });

    EXPECT_EQ(names(), GetParam().expected);
    // After the change, every way of searching must agree: the list kept by the engine, the copy
    // written into a given vector, the returned vector and the first match.
    std::vector<Marker*> copy;
    engine.FindAllOfType(copy);
    EXPECT_EQ(copy, engine.FindAllOfType<Marker>());
    EXPECT_EQ(FindFirstOfType<Marker>(), copy.empty() ? nullptr : copy.front());
}

// Each list is the marker order after one change to a (b, c), d and the inactive e. The walk is
// depth first: a new object under b comes before c, and moving d under b gives a, b, d, c. Adding
// an OtherMarker to c lists c twice. Disabling a component changes nothing, because searches look
// at whether the object is active.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptSearchLists,
    ::testing::Values(
        KeptListCase{"ComponentAdded",
                     [](std::vector<SceneObject*>& o, auto&)
                     { o[2]->AddComponent<OtherMarker>(); },
                     {"a", "b", "c", "c", "d"}},
        KeptListCase{"ObjectCreatedUnderAParent",
                     [](std::vector<SceneObject*>& o, auto&)
                     {
                         SceneObject::Create({.name = "n", .parent = &o[1]->GetTransform()})
                             .AddComponent<Marker>();
                     },
                     {"a", "b", "n", "c", "d"}},
        KeptListCase{"ComponentDestroyed",
                     [](std::vector<SceneObject*>& o, auto&)
                     { Destroy(*o[1]->GetComponent<Marker>()); },
                     {"a", "c", "d"}},
        KeptListCase{"ParentDestroyed",
                     [](std::vector<SceneObject*>& o, auto&) { Destroy(*o[0]); },
                     {"d"}},
        KeptListCase{"ParentDestroyedAndGoneAtTheFrameEnd",
                     [](std::vector<SceneObject*>& o, const std::function<void()>& frame)
                     {
                         // The case above stops while the objects are only marked; this one goes
                         // on until they are deleted, so the kept list must no longer hold
                         // pointers to them.
                         Destroy(*o[0]);
                         frame();
                     },
                     {"d"}},
        KeptListCase{"ParentDeactivated",
                     [](std::vector<SceneObject*>& o, auto&) { o[0]->SetActive(false); },
                     {"d"}},
        KeptListCase{"InactiveObjectActivated",
                     [](std::vector<SceneObject*>& o, auto&) { o[4]->SetActive(true); },
                     {"a", "b", "c", "d", "e"}},
        KeptListCase{"MovedUnderAnotherParent",
                     [](std::vector<SceneObject*>& o, auto&)
                     { o[3]->GetTransform().SetParent(&o[1]->GetTransform()); },
                     {"a", "b", "d", "c"}},
        KeptListCase{"SiblingOrderChanged",
                     [](std::vector<SceneObject*>& o, auto&)
                     { o[2]->GetTransform().SetAsFirstSibling(); },
                     {"a", "c", "b", "d"}},
        KeptListCase{"KeptAliveGoesLast",
                     [](std::vector<SceneObject*>& o, auto&) { DontDestroyOnLoad(*o[0]); },
                     {"d", "a", "b", "c"}},
        KeptListCase{"DisablingAComponentKeepsItFound",
                     [](std::vector<SceneObject*>& o, auto&)
                     { o[1]->GetComponent<Marker>()->SetEnabled(false); },
                     {"a", "b", "c", "d"}}),
    [](const ::testing::TestParamInfo<KeptListCase>& each) { return each.param.name; });

TEST_F(EngineFrame, UpdateWalkFollowsChangesBetweenFrames)
{
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b");
    TraceProbe& probeA = a.AddComponent<TraceProbe>(trace);
    b.AddComponent<TraceProbe>(trace);
    a.AddComponent<Marker>();  // nothing to update: never walked after its first frame
    Frames(1);
    // Returns the Update lines recorded since the last call and empties the trace, so each
    // expectation covers only the frames run just before it.
    auto updates = [&]
    {
        std::vector<std::string> seen;
        for (const std::string& line : trace)
        {
            if (line.ends_with(".Update"))
            {
                seen.push_back(line);
            }
        }
        trace.clear();
        return seen;
    };
    trace.clear();

    // Only the sibling order changes here; nothing is added or removed. The walk must still notice
    // and put b before a.
    b.GetTransform().SetAsFirstSibling();
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("b.Update", "a.Update"));

    probeA.SetEnabled(false);
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("b.Update"));

    probeA.SetEnabled(true);
    SceneObject& c = SceneObject::Create("c");
    c.AddComponent<TraceProbe>(trace);
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("b.Update", "a.Update", "c.Update"));

    // What goes is skipped, and what is deleted leaves the kept lists, with
    // nothing else changing in between (a deleted one walked would be read
    // after it was freed, which the sanitizer build reports).
    a.SetActive(false);
    // The inactive a is left out, but it keeps its place: when it is switched on again at the end,
    // it updates before c.
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("b.Update", "c.Update"));
    Destroy(b);
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("c.Update"));
    // The frame before this one marked and then deleted b; this is the first walk after the
    // deletion, with no other change that could have rebuilt the lists.
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("c.Update"));
    // Shares its label with c's first probe, so one frame now gives two equal lines. After it is
    // destroyed, two frames with one line each give the same list.
    TraceProbe& second = c.AddComponent<TraceProbe>(trace);
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("c.Update", "c.Update"));
    Destroy(second);
    Frames(2);
    EXPECT_THAT(updates(), ElementsAre("c.Update", "c.Update"));
    a.SetActive(true);
    Frames(1);
    EXPECT_THAT(updates(), ElementsAre("a.Update", "c.Update"));
}

TEST_F(EngineFrame, AHookThatRemovesItselfFinishesItsCallFirst)
{
    FrameHookId self;
    auto text = std::make_shared<std::string>("still here");
    self = engine.AddFrameHook(FramePhase::Update,
                               [&, text](float)
                               {
                                   // Removes the hook while its function is still running. The
                                   // function and what it captured must live until the call
                                   // returns, because the vector and the text are used after this
                                   // point.
                                   engine.RemoveFrameHook(self);
                                   // Many hooks added: the entry being run must not move.
                                   for (int i = 0; i < 64; ++i)
                                   {
                                       engine.AddFrameHook(FramePhase::Update, [](float) {});
                                   }
                                   trace.push_back(*text);
                               });
    // Leaves the hook's own capture as the only owner of the text. If the removal destroyed the
    // hook at once, the string would be gone before it was read.
    text.reset();
    // The first frame runs the hook to its end; the second shows that it was really removed, as
    // the line appears only once.
    Frames(2);
    EXPECT_THAT(trace, ElementsAre("still here"));
}

}  // namespace
}  // namespace ks
