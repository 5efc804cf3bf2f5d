// EventList: a list of calls set in a scene (a button's click, a trap
// activator's Activated). Each entry names an object of the same file, one of
// its components by type, and an operation that the component registers as
// callable from data (Fields<T>::Operation), with at most one argument:
//
//     "onClick": [
//       {"target": "Canvas/Restart", "component": "RestartButton", "operation": "Restart"},
//       {"target": "Canvas/Sound", "component": "Speaker", "operation": "Play", "argument":
//       "click"}
//     ]
//
//     class Button : public ks::Component { public: ks::EventList onClick; ... };
//     onClick.Invoke();   // calls the entries in order
//
// Invoke runs on a snapshot, so an entry that changes the list changes the
// next invocation only. Entries never change once added, so the snapshot
// shares them, in room kept from one invocation to the next: invoking
// allocates nothing. An entry whose component has been destroyed (or is
// being destroyed) is skipped. Code may add its own calls with Add().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"

namespace ks
{

class EventList
{
public:
    // A call bound to owner: skipped once owner is destroyed. Without an
    // owner the call always runs.
    void Add(std::function<void()> call, Ref<Component> owner = nullptr);
    void Clear() { entries.clear(); }
    std::size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    void Invoke() const;

private:
    friend struct JsonTraits<EventList>;
    friend struct CopyTraits<EventList>;

    struct Entry
    {
        // The component the call goes to; null for a call added by code
        // without an owner.
        Ref<Component> target;
        bool bound = false;                    // a target was given: a dead one skips the call
        std::function<void(Component*)> call;  // gets the live target
    };

    std::vector<std::shared_ptr<const Entry>> entries;
};

template <>
struct JsonTraits<EventList>
{
    static void Read(const Json& json, EventList& out, ReadScope& scope);
};

// A copy's entries call the copies of targets inside the copied hierarchy.
template <>
struct CopyTraits<EventList>
{
    static void Copy(const EventList& from, EventList& to, const CopyScope& scope);
};

}  // namespace ks
