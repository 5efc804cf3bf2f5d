/*
 * Trigger contacts found by the collision step are followed to the components that hear of them.
 * Body gives each object a collider and a ContactLog, and these logs write into one shared list,
 * so the list shows the order of delivery as well as the events. A test changes something, runs
 * Frames and empties the list with Take. Logs are kept in order of creation, which is why a test
 * reaches its Zone's handler as logs[0].
 */
#include "platform/physics/physics_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<object> enter <other>" / "<object> exit <other>" and runs an
// optional action inside the handler.
class ContactLog : public Component
{
public:
    // Keeps a reference, so the vector has to outlive any handler call.
    explicit ContactLog(std::vector<std::string>& into) : lines(into) {}
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override
    {
        lines.push_back(GetObject().Name() + " enter " + other.GetObject().Name());
        // The line is written first, so an action that destroys or disables something cannot lose
        // it. Calling an empty std::function would throw, hence the test.
        if (onEnter)
        {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override
    {
        lines.push_back(GetObject().Name() + " exit " + other.GetObject().Name());
    }

private:
    std::vector<std::string>& lines;
};

class PhysicsSceneTest : public testing::EngineFixture
{
protected:
    // Flags are set right after the collider is added, so the first step already sees the final
    // trigger and static state.
    template <class T = SphereCollider>
    T& Body(const char* name, glm::vec3 at, bool trigger = false, bool isStatic = false)
    {
        SceneObject& object = SceneObject::Create({.name = name, .localPosition = at});
        T& collider = object.AddComponent<T>();
        collider.SetTrigger(trigger);
        collider.SetStatic(isStatic);
        logs.push_back(&object.AddComponent<ContactLog>(lines));
        return collider;
    }

    // Leaves the list empty, so the next expectation covers only what happened since this call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    // Plain pointers that do not notice destruction; a test that destroys objects and goes on
    // indexing has to clear them.
    std::vector<ContactLog*> logs;
};

TEST_F(PhysicsSceneTest, ContactsEnterOnceAndExitWhenApart)
{
    Body<BoxCollider>("Zone", {0, 0, 0}, true, true);
    SphereCollider& bike = Body("Bike", {5, 0, 0});
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());

    // The box reaches 0.5 from its centre; with the sphere's radius added, 0.9 still overlaps and
    // 1.1 below does not.
    bike.GetTransform().SetPosition({0.9f, 0, 0});
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Zone enter Bike", "Bike enter Zone"));
    Frames(3);
    EXPECT_THAT(Take(), IsEmpty());

    bike.GetTransform().SetPosition({1.1f, 0, 0});
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Zone exit Bike", "Bike exit Zone"));
}

// However a collider leaves, both sides hear the exit (a side being
// destroyed excepted), and never twice.
TEST_F(PhysicsSceneTest, EveryWayOfLeavingEndsTheContact)
{
    // One way of ending the contact, applied to the bike's collider, with the lines it must cause.
    // Destroying the object takes its log along, so only Zone reports; destroying just the
    // collider leaves the log there to hear its exit.
    struct Case
    {
        const char* name;
        std::function<void(SphereCollider&)> leave;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"collider disabled",
         [](SphereCollider& c) { c.SetEnabled(false); },
         {"Zone exit Bike", "Bike exit Zone"}},
        {"object deactivated",
         [](SphereCollider& c) { c.GetObject().SetActive(false); },
         {"Zone exit Bike", "Bike exit Zone"}},
        {"object destroyed", [](SphereCollider& c) { Destroy(c.GetObject()); }, {"Zone exit Bike"}},
        {"collider destroyed",
         [](SphereCollider& c) { Destroy(c); },
         {"Zone exit Bike", "Bike exit Zone"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<SceneObject> zone = &Body<BoxCollider>("Zone", {0, 0, 0}, true).GetObject();
        SphereCollider& bike = Body("Bike", {0, 0, 0});
        Ref<SceneObject> bikeObject = &bike.GetObject();
        Frames(1);
        ASSERT_THAT(Take(), ElementsAre("Zone enter Bike", "Bike enter Zone"));
        c.leave(bike);
        Frames(1);
        EXPECT_EQ(Take(), c.expected);
        Frames(2);
        EXPECT_THAT(Take(), IsEmpty());
        // The references test false for an object that the case itself has destroyed, so it is not
        // destroyed twice.
        for (const Ref<SceneObject>& object : {zone, bikeObject})
        {
            if (object)
            {
                Destroy(*object);
            }
        }
        // Lets the destruction take effect and drops what it logs, so the next case starts with no
        // objects and an empty list.
        Frames(1);
        Take();
    }
}

TEST_F(PhysicsSceneTest, DisabledCollidersEnterAgainWhenEnabled)
{
    Body<BoxCollider>("Zone", {0, 0, 0}, true, true);
    SphereCollider& bike = Body("Bike", {0, 0, 0});
    bike.SetEnabled(false);
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
    bike.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Zone enter Bike", "Bike enter Zone"));
}

// Pairs of two solids, or of two statics, are no contacts.
TEST_F(PhysicsSceneTest, OnlyPairsWithATriggerAndAMoverCount)
{
    Body("SolidA", {0, 0, 0});
    Body("SolidB", {0.5f, 0, 0});
    Body("StaticZone", {0, 0.5f, 0}, true, true);
    Body("StaticWall", {0, -0.5f, 0}, false, true);
    Frames(1);
    // The solids overlap each other too but make no pair. In each pair the collider added first
    // hears first, so the solids come before StaticZone.
    EXPECT_THAT(Take(), ElementsAre("SolidA enter StaticZone", "StaticZone enter SolidA",
                                    "SolidB enter StaticZone", "StaticZone enter SolidB"));
}

// A handler that switches off a collider whose enter is still to come in the
// same step: that collider hears nothing, now or later. One that destroys an
// object: the same, and no exit comes for it.
TEST_F(PhysicsSceneTest, HandlersMayDisableOrDestroyWhatIsStillToBeDelivered)
{
    for (bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroy" : "disable");
        Body<BoxCollider>("Zone", {0, 0, 0}, true, true);
        SphereCollider& first = Body("First", {0, 0, 0});
        SphereCollider& second = Body("Second", {0.1f, 0, 0});
        std::vector<Ref<SceneObject>> objects{&logs[0]->GetObject(), &first.GetObject(),
                                              &second.GetObject()};
        // Zone's pair with First is delivered before its pair with Second, so Second's enter is
        // still waiting when this runs.
        logs[0]->onEnter = [&](Collider& other)
        {
            if (&other == &first)
            {
                destroy ? Destroy(second.GetObject()) : second.SetEnabled(false);
            }
        };
        Frames(1);
        EXPECT_THAT(Take(), ElementsAre("Zone enter First", "First enter Zone"));
        // An enter that was not delivered owes no exit, so later steps have to stay quiet as well.
        Frames(2);
        EXPECT_THAT(Take(), IsEmpty());
        for (const Ref<SceneObject>& object : objects)
        {
            if (object && !object->IsBeingDestroyed())
            {
                Destroy(*object);
            }
        }
        // In the next pass logs[0] must be the new Zone's log, not the one just destroyed.
        logs.clear();
        Frames(1);
        Take();
    }
}

// Enters go to enabled components only; exits to every component that stays,
// so one switched off in between still hears the end.
TEST_F(PhysicsSceneTest, DisabledComponentsHearExitsButNotEnters)
{
    Body<BoxCollider>("Zone", {0, 0, 0}, true, true);
    SphereCollider& bike = Body("Bike", {5, 0, 0});
    // Switches off Bike's log only; its collider stays enabled, so the contact still happens and
    // Zone hears it.
    logs[1]->SetEnabled(false);
    bike.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Zone enter Bike"));
    bike.GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Zone exit Bike", "Bike exit Zone"));
}

TEST_F(PhysicsSceneTest, ComponentsAddedByAHandlerHearNothingOfThatContact)
{
    Body<BoxCollider>("Zone", {0, 0, 0}, true, true);
    SphereCollider& bike = Body("Bike", {0, 0, 0});
    std::vector<std::string> late;
    // The new log joins Zone in the middle of the delivery. It must miss this enter but hears the
    // later exit, although it was never told of the start.
    logs[0]->onEnter = [&](Collider&) { logs[0]->GetObject().AddComponent<ContactLog>(late); };
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Zone enter Bike", "Bike enter Zone"));
    EXPECT_THAT(late, IsEmpty());
    bike.GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_THAT(late, ElementsAre("Zone exit Bike"));
}

}  // namespace
}  // namespace ks
