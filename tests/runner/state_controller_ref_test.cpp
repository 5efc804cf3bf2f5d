/*
 * Checks how an object path in a scene file becomes a state controller reference on a component's
 * field. The fixture writes a small three-object scene with the text under test pasted in as the
 * field's value, builds it into the active scene and hands back the loader's error. The tests then
 * find the objects by name and inspect the reference, or compare the error text in full.
 */
#include "runner/state_controller_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace
{

class Holder : public ks::Component
{
public:
    Runner::StateControllerRef state;
};

// Has no IStateController base, so a search for a controller has to pass over it.
class Plain : public ks::Component
{
};

class Controller : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase>) override {}
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override { return nullptr; }
};

void Describe(ks::Fields<Holder>& f)
{
    f.Field("state", &Holder::state);
}
void Describe(ks::Fields<Plain>&)
{
}
void Describe(ks::Fields<Controller>&)
{
}
// These strings are the type names the scene text in Build uses, so the two must change together.
const ks::ComponentType<Holder> HOLDER("StateRefHolder");
const ks::ComponentType<Plain> PLAIN("StateRefPlain");
const ks::ComponentType<Controller> CONTROLLER("StateRefController");

// "Holder" with its state field set to the given value; "Ride" holds a
// plain component before its controller, "Empty" holds only the plain one.
class StateControllerRefTest : public ks::testing::EngineFixture
{
protected:
    // Has to come before the first Build, which names the scene by a path relative to this root.
    void SetUp() override { ks::Resources::SetRoot(assets.Path()); }
    // Builds the scene; returns the error, empty on success.
    std::string Build(const std::string& state)
    {
        // The state text goes in as raw JSON, so a path must bring its own quotes, while null and
        // 3 stay bare.
        assets.Write("scenes/Flow.scene", R"({"objects": [
          {"name": "Holder", "components": [{"type": "StateRefHolder", "fields": {"state": )" +
                                              state + R"(}}]},
          {"name": "Ride", "components": [{"type": "StateRefPlain"}, {"type": "StateRefController"}]},
          {"name": "Empty", "components": [{"type": "StateRefPlain"}]}]})");
        std::vector<ks::SceneObject*> roots;
        std::string error;
        ks::SceneFiles::BuildScene("scenes/Flow.scene",
                                   ks::BuildTarget{.scene = &engine.Scenes().ActiveOrNewScene()},
                                   roots, error);
        return error;
    }

    // Dereferences both lookups unchecked, so call it only after a Build that returned no error.
    static Holder& HolderOf() { return *ks::FindObject("Holder")->GetComponent<Holder>(); }

    ks::testing::AssetFolder assets;
};

TEST_F(StateControllerRefTest, APathTakesTheFirstStateControllerOnTheObject)
{
    ASSERT_EQ(Build(R"("Ride")"), "");
    // Ride's plain component stands first, so a match shows the search goes by interface and not
    // by position.
    EXPECT_EQ(HolderOf().state.Get(), ks::FindObject("Ride")->GetComponent<Controller>());
}

TEST_F(StateControllerRefTest, NullIsNoController)
{
    ASSERT_EQ(Build("null"), "");
    EXPECT_FALSE(HolderOf().state);
}

TEST_F(StateControllerRefTest, FaultsNameTheFieldAndTheObject)
{
    struct Case
    {
        const char* state;
        const char* problem;
    };
    const Case cases[] = {
        {R"("Empty")", "object \"Empty\" has no state controller"},
        {R"("Gone")", "no object \"Gone\" in this file"},
        {"3", "expected the path of an object in this file, got 3"},
    };
    for (const Case& c : cases)
    {
        // Compared whole, so the order file, object, component, field, problem is fixed too.
        EXPECT_EQ(Build(c.state),
                  std::string("assets/scenes/Flow.scene: object \"Holder\": component "
                              "StateRefHolder: field \"state\": ") +
                      c.problem)
            << c.state;
    }
}

}  // namespace
