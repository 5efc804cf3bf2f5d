// Names of enumeration values, as the machines print them in their messages.
//
// EnumName(value) gives the name the value has in its enumeration, found at
// compile time from the compiler's own spelling of the value (see
// compiler_spelling.h), so no enumeration needs a table of names. Values from
// 0 to ENUM_NAME_MAX are looked up; any other value, and a value the
// enumeration does not name, prints as its number.
//
//     enum class Triggers { Init, ExitRequest };
//     EnumName(Triggers::ExitRequest)          // "ExitRequest"
//     EnumName(static_cast<Triggers>(40))      // "40"
//
// An enumeration can choose its own names: declare, beside it (so that
// argument-dependent lookup finds it), a function
//
//     std::string_view EnumValueName(Triggers value);
//
// and EnumName uses it instead. Without one, the enumeration must have a fixed
// underlying type (every `enum class` has one) so that every value in the
// looked-up range is a valid constant.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "statemachine/compiler_spelling.h"

namespace Morvane::StateMachine
{

inline constexpr int ENUM_NAME_MAX = 127;

// True for an enumeration with an EnumValueName overload of its own.
template <class E>
concept HasOwnEnumNames = std::is_enum_v<E> &&
    std::convertible_to<decltype(EnumValueName(std::declval<E>())), std::string_view>;

namespace detail
{

// Only an enumeration with a fixed underlying type may be list-initialised
// from an integer; for the others a constant outside the declared values is
// ill-formed, so their names cannot be looked up this way.
template <class E>
concept HasFixedUnderlyingType = requires
{
    E{0};
};

template <class E, std::size_t... VALUES>
constexpr std::array<std::string_view, sizeof...(VALUES)> MakeEnumNameTable(
    std::index_sequence<VALUES...>)
{
    return {SPELLED_NAME<static_cast<E>(VALUES)>.View()...};
}

template <class E>
inline constexpr auto ENUM_NAME_TABLE =
    MakeEnumNameTable<E>(std::make_index_sequence<ENUM_NAME_MAX + 1>{});

template <class E>
std::string LookedUpEnumName(E value)
{
    using Underlying = std::underlying_type_t<E>;
    const auto raw = static_cast<Underlying>(value);
    if constexpr (std::is_signed_v<Underlying>)
    {
        if (raw < 0)
        {
            return std::to_string(static_cast<long long>(raw));
        }
    }
    const auto index = static_cast<unsigned long long>(raw);
    if (index <= static_cast<unsigned long long>(ENUM_NAME_MAX))
    {
        const std::string_view name = ENUM_NAME_TABLE<E>[static_cast<std::size_t>(index)];
        if (!name.empty())
        {
            return std::string(name);
        }
    }
    return std::to_string(index);
}

}  // namespace detail

template <class E>
std::string EnumName(E value)
{
    static_assert(std::is_enum_v<E>, "EnumName takes an enumeration value");
    if constexpr (HasOwnEnumNames<E>)
    {
        return std::string(std::string_view(EnumValueName(value)));
    }
    else
    {
        static_assert(detail::HasFixedUnderlyingType<E>,
                      "EnumName needs an enumeration with a fixed underlying type, or an "
                      "EnumValueName(E) overload beside the enumeration");
        return detail::LookedUpEnumName(value);
    }
}

}  // namespace Morvane::StateMachine
