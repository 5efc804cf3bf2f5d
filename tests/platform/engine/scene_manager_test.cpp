/*
 * Drives the scene manager through whole frames and checks when loads and unloads take effect.
 * Tests register builder callbacks or a resolver, request scenes by name or path, then advance
 * with Frames; the request stays pending until a frame ends. Probe components append
 * "object.callback" lines to one shared trace, so a single ordered comparison covers both what ran
 * and when. Tests clear the trace after setup frames to leave just the lines under examination.
 */
#include "platform/engine/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async.h"
#include "support/engine_fixture.h"
#include "support/lifecycle_trace.h"

namespace ks
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TraceProbe;

class SceneManagerTest : public ks::testing::EngineFixture
{
protected:
    // A scene with one object named after the scene, carrying a probe.
    void RegisterProbed(const std::string& name)
    {
        // The builder runs when the load is carried out, long after this call has returned, so the
        // name is captured by copy; a captured reference would dangle.
        engine.Scenes().RegisterScene(
            name,
            [this, name](Scene& into, std::string&)
            {
                // The target scene is named explicitly because an object created without scene or
                // parent goes to the active scene, which need not be the one being built.
                SceneObject::Create({.name = name, .scene = &into}).AddComponent<TraceProbe>(trace);
                return true;
            });
    }

    // Names come out in index order, which the tests expect to be load order. The scene of
    // kept-alive objects isn't counted: with A moved there and C loaded, the result is just C.
    std::vector<std::string> LoadedNames() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < engine.Scenes().SceneCount(); ++i)
        {
            names.push_back(engine.Scenes().GetSceneAt(i).Name());
        }
        return names;
    }

    std::vector<std::string> trace;
};

TEST_F(SceneManagerTest, LoadCompletesAtTheEndOfTheNextFrame)
{
    RegisterProbed("Main");
    SceneLoad load = engine.Scenes().LoadSceneAsync("Main");
    EXPECT_FALSE(load.IsDone());
    // This marks the LateUpdate phase in the trace. As it comes before Main.Awake, the comparison
    // below proves that the scene wakes after that phase of the same frame.
    engine.AddFrameHook(FramePhase::LateUpdate, [&](float) { trace.push_back("late update"); });
    Frames(1);

    EXPECT_TRUE(load.Succeeded());
    ASSERT_NE(load.GetScene(), nullptr);
    EXPECT_EQ(load.GetScene()->Name(), "Main");
    EXPECT_TRUE(load.GetScene()->IsLoaded());
    EXPECT_EQ(engine.Scenes().ActiveScene(), load.GetScene());
    // Main.Start is absent: the probe wakes at the end of the frame, so its Start has to wait for
    // the next one.
    EXPECT_THAT(trace, ElementsAre("late update", "Main.Awake", "Main.OnEnable"));
}

TEST_F(SceneManagerTest, ALoadAskedForInAFrameCompletesInTheNext)
{
    RegisterProbed("Next");
    SceneLoad load;
    std::vector<std::string> completions;
    engine.AddFrameHook(FramePhase::Update,
                        [&](float)
                        {
                            // The hook runs in both frames below, and this condition limits the
                            // request to the first. Asked for during frame 1, the load is still
                            // pending when that frame ends and completes in frame 2, hence
                            // "Next@2".
                            if (Time::FrameCount() == 1)
                            {
                                load = engine.Scenes().LoadSceneAsync("Next");
                                load.OnCompleted(
                                    [&](const SceneLoad& done) {
                                        completions.push_back(done.GetScene()->Name() + "@" +
                                                              std::to_string(Time::FrameCount()));
                                    });
                            }
                        });
    Frames(1);
    EXPECT_FALSE(load.IsDone());
    Frames(1);
    EXPECT_TRUE(load.Succeeded());
    // A callback added to a load that is already done runs inside this call, with no further frame
    // needed.
    load.OnCompleted([&](const SceneLoad&) { completions.push_back("at once"); });

    EXPECT_THAT(completions, ElementsAre("Next@2", "at once"));
}

TEST_F(SceneManagerTest, SingleReplacesEveryLoadedSceneButKeptAliveObjects)
{
    RegisterProbed("A");
    RegisterProbed("B");
    RegisterProbed("C");
    engine.Scenes().LoadSceneAsync("A");
    // Both requests complete in the same frame, in the order made: A first, then B beside it. The
    // additive load leaves A as the active scene.
    engine.Scenes().LoadSceneAsync("B", LoadMode::Additive);
    Frames(1);
    EXPECT_THAT(LoadedNames(), ElementsAre("A", "B"));
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "A");

    SceneObject& keeper = *FindObject("A");
    DontDestroyOnLoad(keeper);
    // Drops the Awake and OnEnable lines of the first frame, so the trace covers the replacing
    // frame alone.
    trace.clear();
    // With no mode given, the load replaces what is loaded. B still gets its full frame, and is
    // torn down before C is built: B.OnDestroy precedes C.Awake.
    engine.Scenes().LoadSceneAsync("C");
    Frames(1);

    EXPECT_THAT(LoadedNames(), ElementsAre("C"));
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "C");
    // Comparing addresses shows that the very same object survived, not a new one with its name.
    EXPECT_EQ(FindObject("A"), &keeper);
    EXPECT_EQ(FindObject("B"), nullptr);
    // Started this frame, as the loads completed at the end of the last one;
    // the kept-alive scene runs after the loaded ones.
    EXPECT_THAT(trace,
                ElementsAre("A.Start", "B.Start", "B.Update", "A.Update", "B.LateUpdate",
                            "A.LateUpdate", "B.OnDisable", "B.OnDestroy", "C.Awake", "C.OnEnable"));
}

TEST_F(SceneManagerTest, AFailedLoadLeavesNothingBehind)
{
    engine.Scenes().RegisterScene(
        "Broken",
        [this](Scene& into, std::string& error)
        {
            // The object is made before the builder reports failure, so there is something to
            // discard. Its probe must never wake, which the empty trace confirms.
            SceneObject::Create({.name = "Half", .scene = &into}).AddComponent<TraceProbe>(trace);
            // The builder's text ends up behind the scene's name in the logged message, after
            // "couldn't be loaded: ".
            error = "object \"Half\": field \"speed\" is not a number";
            return false;
        });
    engine.Scenes().CreateScene("Existing");
    // This request is in the replacing mode, so had it succeeded, "Existing" would be gone. The
    // old scenes may be unloaded only once the new one is known to have been built.
    SceneLoad broken = engine.Scenes().LoadSceneAsync("Broken");
    SceneLoad missing = engine.Scenes().LoadSceneAsync("levels/Nowhere.scene", LoadMode::Additive);
    Frames(1);

    EXPECT_TRUE(broken.IsDone());
    EXPECT_FALSE(broken.Succeeded());
    EXPECT_EQ(broken.GetScene(), nullptr);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_THAT(LoadedNames(), ElementsAre("Existing")) << "a failed single load unloads nothing";
    EXPECT_EQ(FindObject("Half", true), nullptr);
    EXPECT_THAT(log.Texts(LogChannel::Error),
                ElementsAre("Scene \"Broken\" couldn't be loaded: object \"Half\": field \"speed\" "
                            "is not a number",
                            "Scene \"levels/Nowhere.scene\" couldn't be loaded: no such scene"));
    // The handle carries the same text as the log. Index 1 is right because failures are logged in
    // request order.
    EXPECT_EQ(missing.Error(), log.Texts(LogChannel::Error)[1]);
}

TEST_F(SceneManagerTest, ResolverServesPathsAndNamesTheSceneAfterItsFile)
{
    std::vector<std::string> asked;
    engine.Scenes().SetResolver(
        [&](std::string_view nameOrPath) -> std::optional<SceneBuilder>
        {
            // Copies the characters into a string, since the view is good only as long as whatever
            // it points to.
            asked.emplace_back(nameOrPath);
            // A builder that creates no objects still counts as a success; an empty scene is a
            // valid one.
            return SceneBuilder([](Scene&, std::string&) { return true; });
        });
    SceneLoad load = engine.Scenes().LoadSceneAsync("scenes/Location_1.scene", LoadMode::Additive);
    Frames(1);

    ASSERT_TRUE(load.Succeeded());
    EXPECT_THAT(asked, ElementsAre("scenes/Location_1.scene"));
    // The name is the path without folder and extension: "scenes/Location_1.scene" gives
    // "Location_1". The scene can be found by either.
    EXPECT_EQ(load.GetScene()->Name(), "Location_1");
    EXPECT_EQ(load.GetScene()->Path(), "scenes/Location_1.scene");
    EXPECT_EQ(engine.Scenes().GetSceneByName("Location_1"), load.GetScene());
    EXPECT_EQ(engine.Scenes().GetSceneByPath("scenes/Location_1.scene"), load.GetScene());
}

TEST_F(SceneManagerTest, AwaitingSeveralLoadsResumesOnceAllAreDone)
{
    RegisterProbed("Main");
    RegisterProbed("Level");
    std::vector<std::string> seen;
    // One by one, and all together as the level loader does.
    auto oneByOne = [](SceneManager& scenes, std::vector<std::string>& into) -> Task<>
    {
        SceneLoad main = scenes.LoadSceneAsync("Main", LoadMode::Additive);
        SceneLoad level = scenes.LoadSceneAsync("Level", LoadMode::Additive);
        Scene* first = co_await main;
        // Both loads finish in frame 1, so the second wait costs no extra frame and the entry ends
        // in "@1".
        Scene* second = co_await level;
        into.push_back(first->Name() + "+" + second->Name() + "@" +
                       std::to_string(Time::FrameCount()));
    };
    auto together = [](SceneManager& scenes, std::vector<std::string>& into) -> Task<>
    {
        SceneLoad main = scenes.LoadSceneAsync("Main", LoadMode::Additive);
        SceneLoad missing = scenes.LoadSceneAsync("Missing", LoadMode::Additive);
        // A failed load also ends the wait, without throwing, so each result has to be asked for
        // afterwards.
        co_await WhenAll(main.Wait(), missing.Wait());
        into.push_back(std::string(main.Succeeded() ? "main loaded" : "main failed") + ", " +
                       (missing.Succeeded() ? "missing loaded" : "missing failed"));
        scenes.SetActiveScene(*main.GetScene());
    };
    oneByOne(engine.Scenes(), seen).Forget();
    Frames(1);
    together(engine.Scenes(), seen).Forget();
    Frames(2);

    EXPECT_THAT(seen, ElementsAre("Main+Level@1", "main loaded, missing failed"));
    // Loading "Main" twice gives two separate scenes, at indices 0 and 2. The name no longer
    // identifies one, so the active scene is compared by address.
    EXPECT_THAT(LoadedNames(), ElementsAre("Main", "Level", "Main"));
    EXPECT_EQ(engine.Scenes().ActiveScene(), &engine.Scenes().GetSceneAt(2));
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjectsAtTheEndOfTheFrame)
{
    RegisterProbed("A");
    SceneLoad load = engine.Scenes().LoadSceneAsync("A", LoadMode::Additive);
    Frames(1);
    trace.clear();
    // A Ref can be asked whether its scene still exists, which a plain pointer could not tell
    // after the unload.
    Ref<Scene> scene = *load.GetScene();
    engine.Scenes().UnloadScene(*scene);
    // The call merely requests the unload; the scene lives on until the frame ends and its objects
    // still get Start, Update and LateUpdate.
    EXPECT_TRUE(scene.IsAlive());
    Frames(1);

    EXPECT_FALSE(scene.IsAlive());
    EXPECT_EQ(load.GetScene(), nullptr);
    EXPECT_THAT(trace,
                ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
}

TEST_F(SceneManagerTest, ObjectsBuiltDuringALoadOnlyRunOnceItCompletes)
{
    // An object the builder keeps alive starts to run at once; the rest wait.
    engine.Scenes().RegisterScene(
        "Boot",
        [this](Scene& into, std::string&)
        {
            SceneObject& early = SceneObject::Create({.name = "Early", .scene = &into});
            early.AddComponent<TraceProbe>(trace);
            SceneObject::Create({.name = "Late", .scene = &into}).AddComponent<TraceProbe>(trace);
            // Creating objects and attaching probes has run no callback yet, because their scene
            // is still being built.
            EXPECT_THAT(trace, IsEmpty());
            DontDestroyOnLoad(early);
            return true;
        });
    engine.Scenes().LoadSceneAsync("Boot");
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("Early.Awake", "Early.OnEnable", "Late.Awake", "Late.OnEnable"));
}

}  // namespace
}  // namespace ks
