// Component type checks without a dynamic_cast per test. Every component
// carries the number of its concrete class (given when it is added to an
// object); whether that class is a T is asked of the C++ runtime once per
// class and T, then read from a table. The lookups of the frame (every
// GetComponent and FindAllOfType) test many components, and the runtime's
// own test compares type names character by character.
//
//     if (Policeman* cop = ks::ComponentCast<Policeman>(component)) { ... }
//
// T may be any class: a component type, or an interface a component also
// implements (IHideable), which is then reached by a dynamic_cast once the
// table said yes.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"

namespace ks
{

namespace component_types
{

// The number of a concrete component class, the same for the whole run.
std::uint32_t NumberOf(const std::type_info& type);
// How many classes have a number so far.
std::uint32_t Count();

// For each class number: unknown (-1), not a T (0) or a T (1).
template <class T>
std::vector<std::int8_t>& MatchesOf()
{
    static std::vector<std::int8_t> matches;
    return matches;
}

template <class T>
bool IsA(Component& component)
{
    if constexpr (std::is_base_of_v<T, Component>)
    {
        return true;  // Component itself, or one of its own bases
    }
    else
    {
        std::vector<std::int8_t>& matches = MatchesOf<T>();
        const std::uint32_t type = component.TypeNumber();
        if (type >= matches.size())
        {
            matches.resize(Count(), -1);
        }
        std::int8_t& known = matches[type];
        if (known < 0)
        {
            known = dynamic_cast<T*>(&component) != nullptr ? 1 : 0;
        }
        return known == 1;
    }
}

}  // namespace component_types

template <class T>
T* ComponentCast(Component* component)
{
    using Plain = std::remove_cv_t<T>;
    if (component == nullptr || !component_types::IsA<Plain>(*component))
    {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<Component, Plain>)
    {
        return static_cast<Plain*>(component);
    }
    else
    {
        return dynamic_cast<Plain*>(component);
    }
}

}  // namespace ks
