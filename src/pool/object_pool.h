// ObjectPool<T>: reusable scene objects made from one template, so that
// short-lived interface elements (the flying reward icons) are not created and
// destroyed for every use. T is a component type; every pooled object carries
// one. Objects are handed out by Pop, taken back by Push (deactivated, under
// Parent), and the pool grows by one whenever nothing is available.
//
//     Pooling::ObjectPool<RewardItem> pool(iconTemplate, 1, &container->GetTransform());
//     RewardItem* icon = pool.Pop(true);   // active, still owned by the pool
//     ...
//     pool.Push(icon);                     // back under the container, inactive
//
// The template is either a template file (ks::Template) whose root carries a
// T, or a live object's T that is copied. The pool is a plain object owned by
// its user; the objects it makes live in the scene until shrinking removes
// them or their scene goes. Capacity counts every owned object, handed out or
// not; shrinking removes available objects first (oldest returned first),
// then handed-out ones, oldest owned first. An owned object destroyed from
// outside is skipped by Pop (and still counted in Capacity) and dropped from
// the pool when shrinking meets it.
//
// Pushing an object that is available already queues it twice: callers push
// each handed-out object once.
//
// Prepare builds objects ahead, at load, that the pool does not own yet:
// whenever it grows it takes the oldest of them before building one, so a
// pool prepared for the most its user needs at once builds nothing in play.
// The objects handed out, and their order, are those of a pool that builds
// as it grows.
//
//     pool.Prepare(4);                     // at load: four icons, inactive
#pragma once

#include <algorithm>
#include <climits>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/template.h"
#include "platform/engine/transform.h"

namespace Pooling
{

template <class T>
class ObjectPool
{
public:
    ObjectPool(T& templateObject, int capacity, ks::Transform* parent);
    ObjectPool(ks::Template templateFile, int capacity, ks::Transform* parent);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { *alive = false; }

    // The live object copied for new objects; null for a file template.
    const ks::Ref<T>& Template() const { return templateObject; }
    // The template file new objects are made from; empty for a live one.
    const ks::Template& TemplateFile() const { return templateFile; }
    ks::Transform* Parent() const { return parent.Get(); }

    // Owned objects, handed out or not. Setting it creates or removes objects
    // at once; a negative value counts as 0.
    int Capacity() const { return static_cast<int>(_pulledObjects.size()); }
    void SetCapacity(int value);
    int InactiveCount() const { return static_cast<int>(_inactiveObjects.size()); }
    // Builds count objects ahead, inactive under Parent, for the pool to
    // take when it grows (not counted in Capacity until then).
    void Prepare(int count);
    // Objects built ahead and not taken yet, destroyed ones included.
    int PreparedCount() const { return static_cast<int>(prepared.size() - nextPrepared); }

    // Takes an object back: owns it if it did not, queues it as available,
    // parents it under Parent (keeping its local pose) and deactivates it.
    // A null or destroyed object is ignored.
    void Push(T* obj);
    void Push(std::span<T* const> objects);
    // The oldest available object, activated when autoEnable; the pool grows
    // by one when none is available. Null only when the template cannot be
    // built (its fault is in the error log).
    T* Pop(bool autoEnable);
    // Destroys every owned object.
    void Clear() { SetCapacity(0); }
    // Takes back every handed-out object, in the order they came to be owned.
    void PushAll();

    // A routine for the caller to run (StartRoutine): creates count more
    // objects, one per frame. It stops by itself if the pool goes first.
    ks::Routine DoCreateObject(int count);

private:
    static bool IsGone(const ks::Ref<T>& obj) { return !obj || obj->IsBeingDestroyed(); }
    // Null when the template cannot be built.
    T* CreateObject();
    // A new object from the template, not yet owned; null when it cannot be
    // built (the fault is in the error log).
    T* Build();
    // The oldest live object built ahead, now owned and available; null
    // when none is left.
    T* TakePrepared();
    void RemoveObject(const ks::Ref<T>& obj);
    // Forgets an owned object that was destroyed from outside.
    void Drop(const ks::Ref<T>& obj);
    bool IsOwned(const ks::Ref<T>& obj) const;

    ks::Ref<T> templateObject;
    ks::Template templateFile;
    ks::Ref<ks::Transform> parent;
    std::vector<ks::Ref<T>> _pulledObjects;
    std::deque<ks::Ref<T>> _inactiveObjects;
    // Built ahead; those before nextPrepared have been taken.
    std::vector<ks::Ref<T>> prepared;
    std::size_t nextPrepared = 0;
    // Read by DoCreateObject, which may outlive the pool.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Template definitions.

template <class T>
ObjectPool<T>::ObjectPool(T& source, int capacity, ks::Transform* into)
    : templateObject(&source), parent(into)
{
    SetCapacity(capacity);
}

template <class T>
ObjectPool<T>::ObjectPool(ks::Template source, int capacity, ks::Transform* into)
    : templateFile(std::move(source)), parent(into)
{
    SetCapacity(capacity);
}

template <class T>
void ObjectPool<T>::SetCapacity(int value)
{
    const auto target = static_cast<std::size_t>(std::max(value, 0));
    while (_pulledObjects.size() < target)
    {
        if (TakePrepared() == nullptr && CreateObject() == nullptr)
        {
            return;
        }
    }
    while (_pulledObjects.size() > target)
    {
        const ks::Ref<T> victim =
            _inactiveObjects.empty() ? _pulledObjects.front() : _inactiveObjects.front();
        if (IsGone(victim))
        {
            // Removing it would do nothing and the loop would never end.
            Drop(victim);
        }
        else
        {
            RemoveObject(victim);
        }
    }
}

template <class T>
void ObjectPool<T>::Push(T* obj)
{
    const ks::Ref<T> ref(obj);
    if (IsGone(ref))
    {
        return;
    }
    if (!IsOwned(ref))
    {
        _pulledObjects.push_back(ref);
    }
    _inactiveObjects.push_back(ref);
    obj->GetTransform().SetParent(parent.Get(), false);
    obj->GetObject().SetActive(false);
}

template <class T>
void ObjectPool<T>::Push(std::span<T* const> objects)
{
    for (T* obj : objects)
    {
        Push(obj);
    }
}

template <class T>
T* ObjectPool<T>::Pop(bool autoEnable)
{
    // A loop where the rule is written as recursion: each destroyed entry met
    // is discarded and the next one tried.
    while (true)
    {
        if (_inactiveObjects.empty())
        {
            const std::size_t before = _pulledObjects.size();
            SetCapacity(Capacity() == INT_MAX ? INT_MAX : Capacity() + 1);
            if (_pulledObjects.size() == before)
            {
                return nullptr;
            }
        }
        const ks::Ref<T> obj = _inactiveObjects.front();
        _inactiveObjects.pop_front();
        if (IsGone(obj))
        {
            continue;
        }
        if (autoEnable)
        {
            obj->GetObject().SetActive(true);
        }
        return obj.Get();
    }
}

template <class T>
void ObjectPool<T>::PushAll()
{
    const std::vector<ks::Ref<T>> owned = _pulledObjects;
    for (std::size_t i = 0; i < owned.size(); ++i)
    {
        const ks::Ref<T>& obj = owned[i];
        const bool seenBefore =
            std::find(owned.begin(), owned.begin() + static_cast<std::ptrdiff_t>(i), obj) !=
            owned.begin() + static_cast<std::ptrdiff_t>(i);
        const bool available = std::find(_inactiveObjects.begin(), _inactiveObjects.end(), obj) !=
                               _inactiveObjects.end();
        if (!seenBefore && !available)
        {
            Push(obj.Get());
        }
    }
}

template <class T>
ks::Routine ObjectPool<T>::DoCreateObject(int count)
{
    const std::shared_ptr<bool> poolAlive = alive;
    for (int i = 0; i < count && *poolAlive; ++i)
    {
        CreateObject();
        co_await ks::NextFrame();
    }
}

template <class T>
void ObjectPool<T>::Prepare(int count)
{
    prepared.reserve(prepared.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        T* made = Build();
        if (made == nullptr)
        {
            return;
        }
        made->GetTransform().SetParent(parent.Get(), false);
        made->GetObject().SetActive(false);
        prepared.push_back(ks::Ref<T>(made));
    }
    // Taking them all must not grow the pool's own lists.
    _pulledObjects.reserve(_pulledObjects.size() + prepared.size() - nextPrepared);
}

template <class T>
T* ObjectPool<T>::TakePrepared()
{
    while (nextPrepared < prepared.size())
    {
        const ks::Ref<T> next = prepared[nextPrepared++];
        if (!IsGone(next))
        {
            Push(next.Get());
            return next.Get();
        }
    }
    return nullptr;
}

template <class T>
T* ObjectPool<T>::CreateObject()
{
    T* made = Build();
    if (made != nullptr)
    {
        Push(made);
    }
    return made;
}

template <class T>
T* ObjectPool<T>::Build()
{
    T* made = nullptr;
    if (templateObject)
    {
        if (ks::ComponentRegistry::FindFor(*templateObject) == nullptr)
        {
            // A copy would come without its T: nothing the pool could hand out.
            ks::Debug::LogError("Object pool: the template \"" +
                                templateObject->GetObject().Name() +
                                "\" carries a component type that is not registered");
            return nullptr;
        }
        made = ks::Instantiate(*templateObject);
    }
    else if (templateFile)
    {
        ks::SceneObject* root = ks::Instantiate(templateFile);
        if (root == nullptr)
        {
            return nullptr;  // Instantiate has logged the template's fault
        }
        made = root->GetComponent<T>();
        if (made == nullptr)
        {
            ks::Debug::LogError(ks::ShownPlace(*root) + ": the pooled template's root has no " +
                                ks::ComponentTypeName(typeid(T)));
            ks::Destroy(*root);
            return nullptr;
        }
    }
    else
    {
        ks::Debug::LogError("Object pool of " + ks::ComponentTypeName(typeid(T)) +
                            " has no template to make objects from");
        return nullptr;
    }
    return made;
}

template <class T>
void ObjectPool<T>::RemoveObject(const ks::Ref<T>& obj)
{
    if (IsGone(obj))
    {
        return;
    }
    Drop(obj);
    ks::Destroy(obj->GetObject());
}

template <class T>
void ObjectPool<T>::Drop(const ks::Ref<T>& obj)
{
    std::erase(_pulledObjects, obj);
    std::erase(_inactiveObjects, obj);
}

template <class T>
bool ObjectPool<T>::IsOwned(const ks::Ref<T>& obj) const
{
    return std::find(_pulledObjects.begin(), _pulledObjects.end(), obj) != _pulledObjects.end();
}

}  // namespace Pooling
