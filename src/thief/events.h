// Events: the thief stage's notification hub. One process-wide instance,
// made on first use and never replaced, so it outlives every scene. Each
// event list calls its handlers in the order they were added; a raise works
// on the list as it stood when the raise began, so a handler added or
// removed by another handler only changes later raises.
//
//     auto id = Thief::Events::Instance().StartCatch.Add(
//         [this](ks::Trackable*, const Thief::CatchEventArgs& e) { seen[e.Catcher()] = true; });
//     ...
//     if (events.StartCatch.HasListeners()) { events.StartCatch.Invoke(this, CatchEventArgs(cone));
//     }
//     ...
//     Thief::Events::Instance().StartCatch.Remove(id);   // when the listener stops
//
// Handlers hold what they touch weakly (or remove themselves when their
// object goes): the hub lives on after the scene that added them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/lifetime.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"

class FieldOfView;

namespace Thief
{

// A collider entered or left the thief's trigger volume.
class TriggerEventArgs
{
public:
    explicit TriggerEventArgs(ks::Ref<ks::Collider> trigger) : other(std::move(trigger)) {}
    // The other collider of the contact.
    const ks::Ref<ks::Collider>& Trigger() const { return other; }

private:
    ks::Ref<ks::Collider> other;
};

// A vision cone reports on the thief.
class CatchEventArgs
{
public:
    explicit CatchEventArgs(FieldOfView& catcher) : cone(&catcher) {}
    // The cone that reports; a cone only reports from inside its own scan.
    FieldOfView* Catcher() const { return cone; }

private:
    FieldOfView* cone;
};

// An ordered list of handlers taking the sender and an argument record.
template <class Args>
class EventList
{
public:
    using Handler = std::function<void(ks::Trackable* sender, const Args& args)>;
    using HandlerId = std::uint64_t;

    // Adds a handler at the end; the id removes it again.
    HandlerId Add(Handler handler);
    // An id already removed, or never given, is ignored.
    void Remove(HandlerId id);
    bool HasListeners() const { return !handlers.empty(); }
    // Calls every handler of the list as it stands now, in order.
    void Invoke(ks::Trackable* sender, const Args& args) const;

private:
    using Entry = std::pair<HandlerId, std::shared_ptr<const Handler>>;

    std::vector<Entry> handlers;
    HandlerId nextId = 1;
    // The snapshots of the raises under way, one per nesting depth (a
    // handler may raise again), kept so that a raise allocates nothing once
    // they have grown; a deque, so a deeper one never moves those in use.
    mutable std::deque<std::vector<Entry>> snapshots;
    mutable std::size_t depth = 0;
};

class Events
{
public:
    static Events& Instance();

    EventList<TriggerEventArgs> TriggerEntered;  // sender: the thief's transform
    EventList<TriggerEventArgs> TriggerExited;   // sender: the thief's transform
    EventList<CatchEventArgs> StartCatch;        // sender: the ThiefPlayer
    EventList<CatchEventArgs> LeaveCatchZone;    // sender: the ThiefPlayer

private:
    Events() = default;
};

template <class Args>
typename EventList<Args>::HandlerId EventList<Args>::Add(Handler handler)
{
    const HandlerId id = nextId++;
    handlers.emplace_back(id, std::make_shared<const Handler>(std::move(handler)));
    return id;
}

template <class Args>
void EventList<Args>::Remove(HandlerId id)
{
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

template <class Args>
void EventList<Args>::Invoke(ks::Trackable* sender, const Args& args) const
{
    // The snapshot keeps the raise steady while handlers change the list.
    if (snapshots.size() == depth)
    {
        snapshots.emplace_back();
    }
    std::vector<Entry>& snapshot = snapshots[depth];
    snapshot.assign(handlers.begin(), handlers.end());
    struct Raise
    {
        std::vector<Entry>& snapshot;
        std::size_t& depth;
        Raise(std::vector<Entry>& s, std::size_t& d) : snapshot(s), depth(d) { ++depth; }
        ~Raise()
        {
            snapshot.clear();  // the handlers' last holders may let them go now
            --depth;
        }
        Raise(const Raise&) = delete;
        Raise& operator=(const Raise&) = delete;
    } raise(snapshot, depth);
    for (const Entry& entry : snapshot)
    {
        (*entry.second)(sender, args);
    }
}

}  // namespace Thief
