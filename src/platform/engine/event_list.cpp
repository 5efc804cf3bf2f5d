/*
 * Runs lists of calls and builds them from code, from scene JSON or from another list. Reading
 * resolves each entry's object, component and operation once, so that an invocation has only to
 * look up the target and call. The call receives its target as a parameter instead of holding it,
 * which lets a copied list redirect an entry by changing the reference alone.
 */
#include "platform/engine/event_list.h"

#include <deque>

#include "platform/engine/block_pool.h"
#include "platform/engine/component_registry.h"

namespace ks
{

void EventList::Add(std::function<void()> call, Ref<Component> owner)
{
    // Decided once, here: later a null target alone could not tell an owner that died from a call
    // added without one.
    const bool bound = owner.Get() != nullptr;
    entries.push_back(MakePooledShared<Entry>(
        Entry{owner, bound, [call = std::move(call)](Component*) { call(); }}));
}

void EventList::Invoke() const
{
    // One snapshot per nesting depth (an entry may invoke another list, or
    // this one), kept for the next invocation at that depth. A deque, so a
    // deeper one added never moves the snapshots being walked.
    using Snapshot = std::vector<std::shared_ptr<const Entry>>;
    static thread_local std::deque<Snapshot> snapshots;
    static thread_local std::size_t depth = 0;
    if (snapshots.size() <= depth)
    {
        snapshots.emplace_back();
    }
    Snapshot& snapshot = snapshots[depth];
    // From here on the member list is not read again, so an entry may clear or extend it; the
    // snapshot's shared pointers keep the running call alive.
    snapshot.assign(entries.begin(), entries.end());
    struct Leave
    {
        Snapshot& taken;
        ~Leave()
        {
            taken.clear();  // lets go of entries that a changed list dropped
            --depth;
        }
    };
    // Raised before any entry runs: a nested Invoke at depth 1 then fills snapshots[1] and leaves
    // snapshots[0] alone. Leave lowers it again even if a call throws.
    ++depth;
    const Leave leave{snapshot};
    for (const std::shared_ptr<const Entry>& held : snapshot)
    {
        const Entry& entry = *held;
        // Looked up just before its call, since an earlier entry may have destroyed it.
        Component* target = entry.target.Get();
        if (entry.bound && (target == nullptr || target->IsBeingDestroyed()))
        {
            continue;
        }
        entry.call(target);
    }
}

void JsonTraits<EventList>::Read(const Json& json, EventList& out, ReadScope& scope)
{
    if (!json.is_array())
    {
        scope.Expected("a list of calls", json);
    }
    EventList read;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        ReadScope::Field item(scope, i);
        const Json& entry = json[i];
        const char* expected = "a call {\"target\", \"component\", \"operation\", \"argument\"}";
        CheckObjectKeys(entry, {"target", "component", "operation", "argument"}, expected, scope);
        if (!entry.contains("target") || !entry.contains("component") ||
            !entry.contains("operation"))
        {
            scope.Expected(expected, entry);
        }
        if (scope.references == nullptr)
        {
            scope.Fail("calls to scene objects are possible in scenes and templates only");
        }
        std::string path;
        SceneObject* object = nullptr;
        {
            ReadScope::Field field(scope, "target");
            path = ReadString(entry["target"], scope);
            object = &scope.references->ResolveObject(path, scope);
        }
        const std::string type = [&]
        {
            ReadScope::Field field(scope, "component");
            return ReadString(entry["component"], scope);
        }();
        const ComponentRegistry::Entry* registered = ComponentRegistry::Find(type);
        Component* target = nullptr;
        for (std::size_t c = 0; registered != nullptr && c < object->ComponentCount(); ++c)
        {
            // Compares registry entries, and the first match wins when the object has several. The
            // component must already be on the object when the list is read.
            if (ComponentRegistry::FindFor(object->GetComponentAt(c)) == registered)
            {
                target = &object->GetComponentAt(c);
                break;
            }
        }
        if (target == nullptr)
        {
            ReadScope::Field field(scope, "component");
            scope.Fail("object \"" + path + "\" has no " + type);
        }
        const std::string name = [&]
        {
            ReadScope::Field operation(scope, "operation");
            return ReadString(entry["operation"], scope);
        }();
        // An unregistered type left target null and failed above, so registered is not null here.
        const OperationInfo* operation = registered->description()->FindOperation(name);
        if (operation == nullptr)
        {
            ReadScope::Field at(scope, "operation");
            scope.Fail(type + " has no operation \"" + name + "\" callable from data");
        }
        // Stays open while bind reads the value, so a fault is reported at the argument. A
        // left-out argument is passed as null.
        ReadScope::Field argument(scope, "argument");
        std::function<void(void*)> call =
            operation->bind(entry.contains("argument") ? entry["argument"] : Json(), scope);
        // Turns the Component pointer into the pointer that the operation casts back from void*.
        auto self = registered->self;
        read.entries.push_back(MakePooledShared<EventList::Entry>(
            EventList::Entry{Ref<Component>(target), true,
                  [call, self](Component* component) { call(self(*component)); }}));
    }
    out = std::move(read);
}

void CopyTraits<EventList>::Copy(const EventList& from, EventList& to, const CopyScope& scope)
{
    EventList copy;
    for (const std::shared_ptr<const EventList::Entry>& entry : from.entries)
    {
        // Entries are shared and const, so the new target goes into a duplicate. A dead target
        // stays bound, and the copy skips it too.
        EventList::Entry copied = *entry;
        if (Component* target = entry->target.Get())
        {
            copied.target = Ref<Component>(dynamic_cast<Component*>(scope.Remap(target)));
        }
        copy.entries.push_back(MakePooledShared<EventList::Entry>(std::move(copied)));
    }
    to = std::move(copy);
}

}  // namespace ks
