// Ref<T>: a weak reference to a scene object, transform, component or scene
// that reads as null once its target has been deleted (at the end of the
// frame it was destroyed in). Anything a routine, an async sequence or a tween
// can outlive is held this way, never by raw pointer.
//
//     ks::Ref<Policeman> target = policeman;
//     ...
//     if (target) { target->Alert(); }      // null once the policeman is gone
//     if (ks::IsAlive(target)) { ... }     // the same test, spelt out
//
// A Ref converts to a Ref of a base class; RefCast<T> narrows it.
#pragma once

#include <concepts>
#include <cstddef>

#include "platform/engine/lifetime.h"

namespace ks
{

template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer);
    Ref(T& referent) : Ref(&referent) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : target(other.UncheckedPointer()), id(other.Id())
    {
    }

    // The target, or nullptr when there never was one or it has been deleted.
    T* Get() const { return Trackable::IsLive(id) ? target : nullptr; }
    bool IsAlive() const { return Trackable::IsLive(id); }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Two refs are equal when they name the same target, live or dead; a
    // dead ref also equals nullptr.
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return id == other.Id() || (!IsAlive() && !other.IsAlive());
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

    LifetimeId Id() const { return id; }
    // The stored pointer without the liveness test; for conversions only.
    T* UncheckedPointer() const { return target; }

private:
    T* target = nullptr;
    LifetimeId id;
};

template <class T>
Ref<T>::Ref(T* pointer) : target(pointer)
{
    if (pointer != nullptr)
    {
        id = pointer->GetLifetimeId();
    }
}

template <class T>
bool IsAlive(const Ref<T>& ref)
{
    return ref.IsAlive();
}

// Narrows a Ref to a derived type; null when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref)
{
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace ks
