#include "runner/obstacle_catcher.h"

#include "hazards/trap.h"
#include "hazards/trigger_activator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "runner/coin.h"

namespace Runner
{

namespace
{

template <class T, class List>
ObstacleCatcher::SubscriptionId Add(List& list, ObstacleCatcher::SubscriptionId& nextId,
                                    std::function<void(T&)> handler)
{
    const ObstacleCatcher::SubscriptionId id = nextId++;
    list.entries.emplace_back(id, std::make_shared<const std::function<void(T&)>>(std::move(handler)));
    return id;
}

template <class List>
void Remove(List& list, ObstacleCatcher::SubscriptionId id)
{
    std::erase_if(list.entries, [id](const auto& entry) { return entry.first == id; });
}

// On a snapshot: a handler that subscribes or unsubscribes changes the next
// raise only, and one that destroys the catcher does not pull the list away.
template <class T, class List>
void Raise(List& list, T& argument)
{
    if (list.snapshots.size() == list.depth)
    {
        list.snapshots.emplace_back();
    }
    auto& snapshot = list.snapshots[list.depth];
    snapshot.assign(list.entries.begin(), list.entries.end());
    struct Nesting
    {
        List& list;
        decltype(snapshot) taken;
        ~Nesting()
        {
            taken.clear();  // the handlers' last holders may let them go now
            --list.depth;
        }
    } nesting{list, snapshot};
    ++list.depth;
    for (const auto& [id, handler] : snapshot)
    {
        (*handler)(argument);
    }
}

}  // namespace

ObstacleCatcher::SubscriptionId ObstacleCatcher::SubscribeTrapped(
    std::function<void(Trap&)> handler)
{
    return Add<Trap>(trapped, nextId, std::move(handler));
}

void ObstacleCatcher::UnsubscribeTrapped(SubscriptionId id)
{
    Remove(trapped, id);
}

ObstacleCatcher::SubscriptionId ObstacleCatcher::SubscribeCoinPickup(
    std::function<void(Coin&)> handler)
{
    return Add<Coin>(coinPickup, nextId, std::move(handler));
}

void ObstacleCatcher::UnsubscribeCoinPickup(SubscriptionId id)
{
    Remove(coinPickup, id);
}

void ObstacleCatcher::OnTriggerEnter(ks::Collider& other)
{
    ks::SceneObject& object = other.GetObject();
    if (Trap* trap = object.GetComponent<Trap>())
    {
        Raise(trapped, *trap);
        return;
    }
    if (Coin* coin = object.GetComponent<Coin>())
    {
        Raise(coinPickup, *coin);
        return;
    }
    if (TriggerActivator* activator = object.GetComponent<TriggerActivator>())
    {
        activator->Activated.Invoke();
        return;
    }
    // Only the direct parent: a trap's collider often sits on a child (a car
    // body under the car), but deeper objects belong to other things.
    if (const ks::Transform* parent = other.GetTransform().Parent())
    {
        if (Trap* trap = parent->GetObject().GetComponent<Trap>())
        {
            Raise(trapped, *trap);
        }
    }
}

namespace
{
const ks::ComponentType<ObstacleCatcher> OBSTACLE_CATCHER_COMPONENT("ObstacleCatcher");
}

}  // namespace Runner
