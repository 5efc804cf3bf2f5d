/*
 * Checks which component a scene singleton hands out: before its own Awake, with a duplicate
 * present, across scene loads and with none at all. Scenes are written as JSON files and loaded by
 * path, or objects are created directly. The registered instance is static state, so it outlives a
 * test's engine and has to be cleared before each test.
 */
#include "platform/engine/singleton_scene.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_data_fixture.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/scene_test_components.h"

namespace ks::testing
{
namespace
{

class Root : public SceneSingleton<Root>
{
public:
    // Drops the registration left by an earlier test, which would otherwise make the next Root
    // look like a duplicate.
    static void Clear() { SetInstance(nullptr); }
};

void Describe(Fields<Root>& f)
{
    // Brings in the fields of the base class, among them "dontDestroyOnLoad", which a scene file
    // could not set otherwise.
    f.Inherit<SceneSingleton<Root>>();
}

// Reads Root::Instance() when it wakes, and notes whose it got.
class EarlyReader : public Component
{
protected:
    void Awake() override { Journal().push_back("read " + Root::Instance().GetObject().Name()); }
};

const ComponentType<Root> ROOT_COMPONENT("SingletonRoot");
const ComponentType<EarlyReader> EARLY_READER_COMPONENT("EarlyReader");

class SceneSingletonTest : public SceneDataFixture
{
protected:
    void SetUp() override
    {
        SceneDataFixture::SetUp();
        Root::Clear();
        // Lets the scene manager turn paths such as "scenes/Game.scene" into scenes read from
        // files.
        SceneFiles::Install(engine.Scenes());
    }

    Scene* Load(const std::string& path)
    {
        SceneLoad load = engine.Scenes().LoadSceneAsync(path);
        // The load completes at the end of the first frame; the second gives the new scene's
        // objects one full frame.
        Frames(2);
        EXPECT_TRUE(load.Succeeded()) << load.Error();
        return load.GetScene();
    }
};

TEST_F(SceneSingletonTest, ReadBeforeItsOwnAwakeFindsItAndItsAwakeChangesNothing)
{
    // Reader stands before Game, so it wakes first and asks for a Root that hasn't registered
    // itself yet. Instance then has to search the loaded objects.
    assets.Write("scenes/Game.scene", R"({"objects": [
      {"name": "Reader", "components": [{"type": "EarlyReader"}]},
      {"name": "Game", "components": [{"type": "SingletonRoot"}]}]})");
    Load("scenes/Game.scene");
    EXPECT_EQ(Journal(), std::vector<std::string>{"read Game"});
    Root& root = Root::Instance();
    EXPECT_EQ(root.GetObject().Name(), "Game");
    EXPECT_FALSE(root.IsBeingDestroyed()) << "its own registration found itself registered";
}

TEST_F(SceneSingletonTest, ASecondOneRemovesItselfAtCreation)
{
    SceneObject& first = SceneObject::Create("First");
    Root& registered = first.AddComponent<Root>();
    SceneObject& second = SceneObject::Create("Second");
    Root& extra = second.AddComponent<Root>();
    // The duplicate is marked during AddComponent but removed only when the frame ends, so this
    // reference is still good here.
    EXPECT_TRUE(extra.IsBeingDestroyed());
    EXPECT_EQ(&Root::Instance(), &registered);
    Frames(1);
    EXPECT_EQ(second.GetComponent<Root>(), nullptr) << "the component went";
    EXPECT_FALSE(second.IsBeingDestroyed()) << "its object stays";
    EXPECT_EQ(&Root::Instance(), &registered);
}

TEST_F(SceneSingletonTest, AfterAReloadTheNewScenesOne)
{
    assets.Write("scenes/Game.scene",
                 R"({"objects": [{"name": "Game", "components": [{"type": "SingletonRoot"}]}]})");
    Load("scenes/Game.scene");
    const Ref<Root> before = &Root::Instance();
    Load("scenes/Game.scene");
    EXPECT_FALSE(before);
    Root& after = Root::Instance();
    // Compares Refs and not addresses, since the new component may be allocated exactly where the
    // old one was.
    EXPECT_NE(Ref<Root>(&after), before);
    EXPECT_EQ(after.GetObject().GetScene().Name(), "Game");
}

TEST_F(SceneSingletonTest, NoneLoadedFailsAndRegistersNothing)
{
    try
    {
        Root::Instance();
        FAIL() << "an instance out of nothing";
    }
    catch (const NullReferenceError& failure)
    {
        EXPECT_STREQ(failure.what(), "Can't find MONO SINGLETON!");
    }
    // Nothing was registered, so the first one made takes the place.
    Root& made = SceneObject::Create("Late").AddComponent<Root>();
    // Had the failed lookup left something registered, this Root would have taken itself for a
    // duplicate.
    EXPECT_FALSE(made.IsBeingDestroyed());
    EXPECT_EQ(&Root::Instance(), &made);
}

TEST_F(SceneSingletonTest, DontDestroyOnLoadKeepsTheRegisteredOneAcrossLoads)
{
    assets.Write("scenes/Boot.scene", R"({"objects": [{"name": "Keeper",
      "components": [{"type": "SingletonRoot", "fields": {"dontDestroyOnLoad": true}}]}]})");
    assets.Write("scenes/Game.scene",
                 R"({"objects": [{"name": "Game", "components": [{"type": "SingletonRoot"}]}]})");
    Load("scenes/Boot.scene");
    Root& kept = Root::Instance();
    Load("scenes/Game.scene");
    EXPECT_EQ(&Root::Instance(), &kept);
    // The flag moved the whole object to the kept-alive scene, out of reach of the replacing load.
    // The Root in Game then finds the place taken and goes, while its object remains.
    EXPECT_EQ(kept.GetObject().GetScene().Name(), "DontDestroyOnLoad");
    EXPECT_EQ(FindObject("Game")->GetComponent<Root>(), nullptr)
        << "the new scene's one removed itself";
}

}  // namespace
}  // namespace ks::testing
