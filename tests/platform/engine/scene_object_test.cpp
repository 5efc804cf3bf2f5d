/*
 * Checks how scene objects pass on activity, find components, validate their layer and pick their
 * scene. Small hierarchies are built through Make, then changed or searched directly; frames are
 * advanced only where routines have to run. Results are read from the objects, from the probes'
 * trace or from the error log.
 */
#include "platform/engine/scene_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/lifecycle_trace.h"

namespace ks
{
namespace
{

using ::testing::ElementsAre;
using testing::TraceProbe;

// Wheel and FrontWheel are empty because only their inheritance matters: a search for the base
// type must also find the derived one.
class Wheel : public Component
{
};

class FrontWheel : public Wheel
{
};

class SceneObjectTest : public ks::testing::EngineFixture
{
protected:
    SceneObject& Make(const char* name, SceneObject* parent = nullptr, bool active = true)
    {
        // A missing parent has to become a null transform pointer, as there is no object to ask
        // for its transform.
        return SceneObject::Create(
            {.name = name, .parent = parent ? &parent->GetTransform() : nullptr, .active = active});
    }

    std::vector<std::string> trace;
};

TEST_F(SceneObjectTest, ActivityCascadesThroughTheHierarchy)
{
    SceneObject& bike = Make("Bike");
    SceneObject& wheel = Make("Wheel", &bike);
    SceneObject& spoke = Make("Spoke", &wheel);
    SceneObject& off = Make("Off", &bike, false);
    for (SceneObject* object : {&bike, &wheel, &spoke, &off})
    {
        object->AddComponent<TraceProbe>(trace);
    }
    // Discards the callbacks from attaching the probes. "Off" adds nothing afterwards either,
    // being inactive by its own flag throughout.
    trace.clear();

    bike.SetActive(false);
    EXPECT_FALSE(spoke.ActiveInHierarchy());
    EXPECT_TRUE(spoke.ActiveSelf());
    // Wheel is already inactive through Bike, so this gives no callback. It does hold back Wheel
    // and Spoke when Bike returns, until Wheel itself is switched on again.
    wheel.SetActive(false);
    bike.SetActive(true);
    EXPECT_FALSE(spoke.ActiveInHierarchy());
    wheel.SetActive(true);

    EXPECT_THAT(trace, ElementsAre("Bike.OnDisable", "Wheel.OnDisable", "Spoke.OnDisable",
                                   "Bike.OnEnable", "Wheel.OnEnable", "Spoke.OnEnable"));
}

TEST_F(SceneObjectTest, DeactivatingAnAncestorStopsTheRoutinesBelow)
{
    SceneObject& bike = Make("Bike");
    SceneObject& wheel = Make("Wheel", &bike);
    Component& spinner = wheel.AddComponent<Component>();
    int steps = 0;
    // The counter is passed as a parameter, because the temporary lambda is gone after this
    // statement while the routine keeps running.
    spinner.StartRoutine(
        [](int& count) -> Routine
        {
            while (true)
            {
                ++count;
                co_await NextFrame();
            }
        }(steps));
    Frames(2);
    bike.SetActive(false);
    bike.SetActive(true);
    Frames(2);

    // One step at the start and one in each of the first two frames make 3. Reactivating Bike
    // doesn't restart the stopped routine.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(SceneObjectTest, FindingComponentsInAHierarchy)
{
    SceneObject& bike = Make("Bike");
    SceneObject& frame = Make("Frame", &bike);
    SceneObject& hidden = Make("Hidden", &bike, false);
    SceneObject& hub = Make("Hub", &frame);
    Wheel& rear = hidden.AddComponent<Wheel>();
    FrontWheel& front = hub.AddComponent<FrontWheel>();
    Wheel& spare = hub.AddComponent<Wheel>();

    EXPECT_EQ(bike.GetComponent<Wheel>(), nullptr);
    EXPECT_EQ(bike.GetComponentInChildren<Wheel>(), &front);
    EXPECT_THAT(bike.GetComponentsInChildren<Wheel>(), ElementsAre(&front, &spare));
    // The search goes depth first: Hub is a grandchild but lies under Frame, the earlier sibling,
    // so its wheels precede the one on Hidden. Passing true lets inactive objects in.
    EXPECT_THAT(bike.GetComponentsInChildren<Wheel>(true), ElementsAre(&front, &spare, &rear));
    EXPECT_EQ(hidden.GetComponentInChildren<Wheel>(), &rear) << "the object itself always counts";
    EXPECT_EQ(hub.GetComponentInParent<FrontWheel>(), &front);
    EXPECT_EQ(spare.GetComponentInParent<FrontWheel>(), &front);
    // The search goes upwards from Frame, so the wheels on Hub below it don't count.
    EXPECT_EQ(frame.GetComponentInParent<Wheel>(), nullptr);
    EXPECT_THAT(hub.GetComponents<Wheel>(), ElementsAre(&front, &spare));

    ASSERT_EQ(hub.ComponentCount(), 2u);
    EXPECT_EQ(&hub.GetComponentAt(1), &spare);
}

TEST_F(SceneObjectTest, LayerOutsideTheRangeIsRefused)
{
    SceneObject& ground = Make("Ground");
    ground.SetLayer(31);
    ground.SetLayer(32);
    ground.SetLayer(-1);

    // Refused values leave the last valid layer in place; 31 is the highest allowed.
    EXPECT_EQ(ground.Layer(), 31);
    EXPECT_THAT(log.Texts(LogChannel::Error),
                ElementsAre("Object \"Ground\": layer 32 is outside 0..31",
                            "Object \"Ground\": layer -1 is outside 0..31"));
}

TEST_F(SceneObjectTest, ObjectsGoToTheActiveSceneOrTheirParentsScene)
{
    SceneObject& first = Make("First");
    EXPECT_EQ(first.GetScene().Name(), "Untitled");
    Scene& level = engine.Scenes().CreateScene("Level");
    engine.Scenes().SetActiveScene(level);
    EXPECT_EQ(&Make("Second").GetScene(), &level);
    // The parent's scene wins over the active one, so a hierarchy never spans two scenes here.
    EXPECT_EQ(Make("Child", &first).GetScene().Name(), "Untitled");
}

}  // namespace
}  // namespace ks
