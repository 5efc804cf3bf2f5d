/*
 * These tests build scene objects by hand or from shipped templates, attach a trap component to
 * each, and check what the shared trap base answers. They cover the z at which a trap activates,
 * the trigger volumes a hit switches off, and the state a freshly built template starts in. Kinds
 * are passed around as functions returning the base type, so one loop body serves six trap
 * classes. The fixture supplies template building through Make and the captured log. Objects from
 * earlier loop passes are not destroyed here, so each pass checks only what it created itself.
 */
#include "hazards/trap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hazards/car_trap.h"
#include "hazards/jumper_policeman.h"
#include "hazards/moving_car_trap.h"
#include "hazards/puddle.h"
#include "hazards/spikes.h"
#include "hazards/zebra.h"
#include "platform/engine/transform.h"
#include "platform/physics/shape_colliders.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

class TrapTest : public TrapFixture
{
};

TEST_F(TrapTest, ActivationPointLiesActivateDistanceBeforeTheTrapAlongZ)
{
    struct Case
    {
        glm::vec3 position;
        float activateDistance;
        float expected;
    };
    // Expected is position z minus the distance: 100 - 30 = 70, 12 - 0 = 12, and 5 - 10 = -5, so
    // the point may fall behind the origin. The x and y offsets in the last two cases must not
    // change the result.
    for (const Case& c :
         {Case{{0, 0, 100}, 30, 70}, Case{{3, 1, 12}, 0, 12}, Case{{-2, 0, 5}, 10, -5}})
    {
        ks::SceneObject& object =
            ks::SceneObject::Create({.name = "Car", .localPosition = c.position});
        auto& trap = object.AddComponent<CarTrap>();
        trap.SetTuning({.activateDistance = c.activateDistance});
        EXPECT_FLOAT_EQ(trap.ActivatePositionZ(), c.expected) << c.position.z;
        EXPECT_FLOAT_EQ(trap.ActivateDistance(), c.activateDistance);
    }
}

TEST_F(TrapTest, ActivationPointFollowsTheTrapsWorldPositionUnderAParent)
{
    ks::SceneObject& track =
        ks::SceneObject::Create({.name = "Track", .localPosition = {0, 0, 40}});
    // The car's local z of 20 under a track at 40 puts it at world z 60, and 60 - 15 = 45. A
    // reading of the local position would give 5 here.
    ks::SceneObject& car = ks::SceneObject::Create(
        {.name = "Car", .parent = &track.GetTransform(), .localPosition = {0, 0, 20}});
    auto& trap = car.AddComponent<CarTrap>();
    trap.SetTuning({.activateDistance = 15});
    EXPECT_FLOAT_EQ(trap.ActivatePositionZ(), 45.0f);
    // Only the parent moves, so the trap itself is never told. Its world z becomes 0 + 20, and 20
    // - 15 = 5.
    track.GetTransform().SetPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(trap.ActivatePositionZ(), 5.0f) << "read afresh, not cached";
}

// Which kinds switch their trigger volumes off when hit: only the parked car
// and the puddle. A hierarchy of triggers and solids on active and inactive
// objects shows that only the active triggers go.
TEST_F(TrapTest, PlayerTrappedSwitchesOffActiveTriggersOfCarAndPuddleOnly)
{
    struct Case
    {
        const char* kind;
        // The lambdas below spell out their reference return type because a deduced one would drop
        // the reference and yield a copy of the component, not the one attached to the object.
        std::function<Trap&(ks::SceneObject&)> add;
        bool disables;
    };
    const std::vector<Case> cases{
        {"CarTrap", [](ks::SceneObject& o) -> Trap& { return o.AddComponent<CarTrap>(); }, true},
        {"Puddle", [](ks::SceneObject& o) -> Trap& { return o.AddComponent<Puddle>(); }, true},
        {"MovingCarTrap",
         [](ks::SceneObject& o) -> Trap& { return o.AddComponent<MovingCarTrap>(); }, false},
        {"Spikes", [](ks::SceneObject& o) -> Trap& { return o.AddComponent<Spikes>(); }, false},
        {"JumperPoliceman",
         [](ks::SceneObject& o) -> Trap& { return o.AddComponent<JumperPoliceman>(); }, false},
        {"Zebra", [](ks::SceneObject& o) -> Trap& { return o.AddComponent<Zebra>(); }, false},
    };
    for (const Case& c : cases)
    {
        ks::SceneObject& root = ks::SceneObject::Create(c.kind);
        // Root, child and grandchild carry triggers so that the switch-off is tested at each
        // depth, and the solids beside two of them show that the trigger flag decides, not the
        // object.
        auto& rootTrigger = root.AddComponent<ks::BoxCollider>();
        rootTrigger.SetTrigger(true);
        auto& rootSolid = root.AddComponent<ks::BoxCollider>();
        ks::SceneObject& child =
            ks::SceneObject::Create({.name = "Door", .parent = &root.GetTransform()});
        auto& childTrigger = child.AddComponent<ks::SphereCollider>();
        childTrigger.SetTrigger(true);
        auto& childSolid = child.AddComponent<ks::SphereCollider>();
        ks::SceneObject& grandchild =
            ks::SceneObject::Create({.name = "Handle", .parent = &child.GetTransform()});
        auto& deepTrigger = grandchild.AddComponent<ks::BoxCollider>();
        deepTrigger.SetTrigger(true);
        // Enabled is the collider's own flag and stays true although its object is inactive, which
        // is why the check below can tell an untouched collider from a disabled one.
        ks::SceneObject& hidden = ks::SceneObject::Create(
            {.name = "Spare", .parent = &root.GetTransform(), .active = false});
        auto& hiddenTrigger = hidden.AddComponent<ks::BoxCollider>();
        hiddenTrigger.SetTrigger(true);

        // The trap is added after the colliders are in place, and the hit comes without any
        // Activate call first.
        c.add(root).PlayerTrapped();

        SCOPED_TRACE(c.kind);
        EXPECT_EQ(rootTrigger.Enabled(), !c.disables);
        EXPECT_EQ(childTrigger.Enabled(), !c.disables);
        EXPECT_EQ(deepTrigger.Enabled(), !c.disables);
        EXPECT_TRUE(rootSolid.Enabled());
        EXPECT_TRUE(childSolid.Enabled());
        EXPECT_TRUE(hiddenTrigger.Enabled()) << "an inactive object's colliders are left alone";
    }
}

// Every shipped template builds, carries its kind on the root with its
// parts wired, and starts inert.
TEST_F(TrapTest, ShippedTemplatesBuildWithTheirKindOnTheRoot)
{
    struct Case
    {
        const char* path;
        std::function<Trap*(ks::SceneObject&)> kind;
    };
    const std::vector<Case> cases{
        {"templates/traps/CarTrap.template",
         [](ks::SceneObject& o) -> Trap* { return o.GetComponent<CarTrap>(); }},
        {"templates/traps/MovingCarTrap.template",
         [](ks::SceneObject& o) -> Trap* { return o.GetComponent<MovingCarTrap>(); }},
        {"templates/traps/Puddle.template",
         [](ks::SceneObject& o) -> Trap* { return o.GetComponent<Puddle>(); }},
        {"templates/traps/Spikes.template",
         [](ks::SceneObject& o) -> Trap* { return o.GetComponent<Spikes>(); }},
        {"templates/traps/JumperPoliceman.template",
         [](ks::SceneObject& o) -> Trap* { return o.GetComponent<JumperPoliceman>(); }},
        {"templates/traps/Zebra.template",
         [](ks::SceneObject& o) -> Trap* { return o.GetComponent<Zebra>(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ks::SceneObject& root = Make(c.path);
        Trap* trap = c.kind(root);
        // Stops the whole test, since the lines below dereference the pointer; templates later in
        // the list are then not tried.
        ASSERT_NE(trap, nullptr);
        EXPECT_FALSE(trap->IsActivated());
        // A multiplier of zero would flatten the jump or give it no duration, so each must be
        // positive.
        EXPECT_GT(trap->JumpLengthMultiplier(), 0.0f);
        EXPECT_GT(trap->JumpPowerMultiplier(), 0.0f);
        EXPECT_GT(trap->JumpTimeMultiplier(), 0.0f);
        bool hasTrigger = false;
        for (ks::Collider* collider : root.GetComponentsInChildren<ks::Collider>())
        {
            const ks::Transform* parent = collider->GetTransform().Parent();
            // A trigger counts only on the root or on a direct child of it. One on a grandchild,
            // such as a handle on a door, would not satisfy this check.
            const bool reachable = &collider->GetObject() == &root ||
                                   (parent != nullptr && &parent->GetObject() == &root);
            // One reachable trigger is enough; the flag stays set whatever colliders follow.
            hasTrigger = hasTrigger || (collider->IsTrigger() && reachable);
        }
        EXPECT_TRUE(hasTrigger) << "a trigger the bicycle's catcher can trace back to the trap";
    }
    // Checked once after the loop, so an error logged while building any of the templates fails
    // the test, without a trace naming which one.
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

}  // namespace
