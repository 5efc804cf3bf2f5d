// ObstacleCatcher: the trigger volume the bicycle carries on the runner
// track. The ride state makes one from its template under the bicycle and
// subscribes to its two events; the catcher raises them from its own trigger
// contacts.
//
//     auto id = catcher.SubscribeTrapped([this](Trap& trap) { OnTrapped(trap); });
//     ...
//     catcher.UnsubscribeTrapped(id);
//
// What a collider entering the volume means, first match wins:
// 1. its object has a Trap: Trapped with that trap (a collider carrying both
//    a trap and a coin is a trap);
// 2. else a Coin: CoinPickup with that coin;
// 3. else a TriggerActivator: the activator's Activated list is invoked, and
//    nothing else (even when its parent is a trap);
// 4. else its direct parent's object has a Trap: Trapped with that trap;
// 5. else nothing.
// Handlers run on a snapshot of the list: one that subscribes or
// unsubscribes changes the next contact only. The snapshots are kept (one
// per nesting depth) and hold the handlers shared, so a contact allocates
// nothing once they have grown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

class Trap;

namespace Runner
{

class Coin;

class ObstacleCatcher : public ks::Component
{
public:
    using SubscriptionId = std::uint64_t;  // 0 is never handed out

    SubscriptionId SubscribeTrapped(std::function<void(Trap&)> handler);
    void UnsubscribeTrapped(SubscriptionId id);
    SubscriptionId SubscribeCoinPickup(std::function<void(Coin&)> handler);
    void UnsubscribeCoinPickup(SubscriptionId id);

private:
    template <class T>
    struct HandlerList
    {
        using Entry = std::pair<SubscriptionId, std::shared_ptr<const std::function<void(T&)>>>;
        std::vector<Entry> entries;
        // The snapshots of the raises under way, by nesting depth; a deque,
        // so a deeper one never moves those in use.
        std::deque<std::vector<Entry>> snapshots;
        std::size_t depth = 0;
    };

    void OnTriggerEnter(ks::Collider& other) override;

    HandlerList<Trap> trapped;
    HandlerList<Coin> coinPickup;
    SubscriptionId nextId = 1;
};

}  // namespace Runner
