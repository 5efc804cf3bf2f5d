/*
 * Checks which event a touched collider raises, by jumping a trigger sphere onto box colliders and
 * comparing the recorded events. The fixture subscribes one handler for traps and one for coins;
 * both append a line with the object's name to the same list, so order and absence show up as well
 * as content. The tests build their colliders first and then call Touch, which steps the frame
 * that reports the contact.
 */
#include "runner/obstacle_catcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hazards/trap.h"
#include "hazards/trigger_activator.h"
#include "platform/engine/component_registry.h"
#include "platform/physics/shape_colliders.h"
#include "runner/coin.h"
#include "support/engine_fixture.h"

namespace
{

using ks::SceneObject;
using Runner::ObstacleCatcher;
using Strings = std::vector<std::string>;

// Both overrides are empty, so a hit on this trap shows only in the catcher's own event.
class InertTrap : public Trap
{
public:
    void Activate() override {}
    void PlayerTrapped() override {}
};
const ks::ComponentType<InertTrap> INERT_TRAP("CatcherTestInertTrap");

// What a trigger activator's event list calls.
class Switch : public ks::Component
{
public:
    void Flip() { ++flips; }
    int flips = 0;
};
const ks::ComponentType<Switch> SWITCH("CatcherTestSwitch");

// A catcher (a trigger sphere) that records its events by object name, and
// the pieces a collider on the track is made of.
class ObstacleCatcherTest : public ks::testing::EngineFixture
{
protected:
    ObstacleCatcherTest()
    {
        SceneObject& object = SceneObject::Create("Catcher");
        // Ten units short of the colliders at 0, whose boxes begin at -0.5, so the sphere overlaps
        // nothing until a test calls Touch.
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        catcher = &object.AddComponent<ObstacleCatcher>();
        auto& sphere = object.AddComponent<ks::SphereCollider>();
        sphere.SetRadius(0.5f);
        sphere.SetTrigger(true);
        trappedId = catcher->SubscribeTrapped([this](Trap& trap)
                                              { events.push_back("Trapped " + trap.Name()); });
        coinId = catcher->SubscribeCoinPickup([this](Runner::Coin& coin)
                                              { events.push_back("Coin " + coin.Name()); });
    }

    // A solid box collider at z, optionally under a parent.
    SceneObject& Collider(const std::string& name, float z, SceneObject* parent = nullptr)
    {
        SceneObject& object = SceneObject::Create(
            {.name = name, .parent = parent != nullptr ? &parent->GetTransform() : nullptr});
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        object.AddComponent<ks::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        return object;
    }
    Switch& AddActivator(SceneObject& object)
    {
        auto& flip = object.AddComponent<Switch>();
        // The lambda keeps a reference to the Switch, which sits on the same object as the
        // activator that calls it.
        object.AddComponent<TriggerActivator>().Activated.Add([&flip] { flip.Flip(); }, &flip);
        return flip;
    }
    void Touch(float z)
    {
        catcher->GetTransform().SetPosition({0.0f, 0.0f, z});
        Frames(1);
    }

    ObstacleCatcher* catcher = nullptr;
    ObstacleCatcher::SubscriptionId trappedId = 0;
    ObstacleCatcher::SubscriptionId coinId = 0;
    Strings events;
};

TEST_F(ObstacleCatcherTest, ATrapWinsOverACoinAndACoinIsReportedAsOne)
{
    SceneObject& both = Collider("Both", 0);
    // The coin goes on before the trap, so the trap cannot win merely by being the first component
    // found.
    both.AddComponent<Runner::Coin>();
    both.AddComponent<InertTrap>();
    Collider("Gold", 10).AddComponent<Runner::Coin>();
    Touch(0);
    Touch(10);
    EXPECT_EQ(events, (Strings{"Trapped Both", "Coin Gold"}));
}

TEST_F(ObstacleCatcherTest, AnActivatorIsOnlyInvokedEvenUnderATrap)
{
    SceneObject& car = SceneObject::Create("Car");
    car.AddComponent<InertTrap>();
    // The collider's parent is a trap, yet the activator on the collider itself settles the
    // matter: one flip and no trap event.
    Switch& flip = AddActivator(Collider("Sensor", 0, &car));
    Touch(0);
    EXPECT_EQ(flip.flips, 1);
    EXPECT_EQ(events, Strings{});
}

TEST_F(ObstacleCatcherTest, AColliderUnderATrapCountsAsItsTrapButNotOneLevelDeeper)
{
    SceneObject& car = SceneObject::Create("Car");
    car.AddComponent<InertTrap>();
    SceneObject& body = Collider("Body", 0, &car);
    // Mirror's parent is Body, which has no trap of its own; the trap on Car is two levels up and
    // is not found. Kerb has neither parent nor trap, so of three touches only the one at 0 leaves
    // an event.
    SceneObject& mirror = SceneObject::Create({.name = "Mirror", .parent = &body.GetTransform()});
    mirror.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    mirror.AddComponent<ks::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    Collider("Kerb", 20);
    Touch(0);
    Touch(10);
    Touch(20);
    EXPECT_EQ(events, Strings{"Trapped Car"});
}

TEST_F(ObstacleCatcherTest, UnsubscribedHandlersHearNothing)
{
    Collider("Spikes", 0).AddComponent<InertTrap>();
    Collider("Gold", 10).AddComponent<Runner::Coin>();
    catcher->UnsubscribeTrapped(trappedId);
    catcher->UnsubscribeCoinPickup(coinId);
    Touch(0);
    Touch(10);
    EXPECT_EQ(events, Strings{});
}

}  // namespace
