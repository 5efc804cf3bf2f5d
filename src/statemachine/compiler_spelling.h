// How the compiler spells a constant template argument, read at compile time.
//
// GCC and Clang write the arguments of a template function into
// __PRETTY_FUNCTION__ ("... [with auto V = Triggers::Init; ...]" and
// "... [V = Triggers::Init]"). SpelledArgument<V>() cuts that spelling out,
// which gives enumeration value names and member-function names without any
// hand-written table. Used by enum_names.h and action.h; not meant for game
// code.
//
//     SpelledArgument<Triggers::Init>()       // "Triggers::Init"
//     SpelledArgument<static_cast<Triggers>(9)>()  // "(Triggers)9": no such value
//     SpelledArgument<&GameRoot::ShowHint>()  // "&GameRoot::ShowHint"
//     SpelledName<Triggers::Init>()           // "Init", "" for a value without a name
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#if !defined(__GNUC__) && !defined(__clang__)
#error "The state-machine library reads names from __PRETTY_FUNCTION__ (GCC or Clang)."
#endif

namespace Morvane::StateMachine::detail
{

template <auto V>
constexpr std::string_view SpelledArgument()
{
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "V = ";
    constexpr std::size_t begin = signature.find(marker) + marker.size();
    constexpr std::size_t end = signature.find_first_of(";]", begin);
    return signature.substr(begin, end - begin);
}

// The last component of the spelling: the bare name of an enumeration value
// or of a function. Empty when the compiler spells the argument as a cast,
// which it does for a value the enumeration does not name.
template <auto V>
constexpr std::string_view SpelledName()
{
    constexpr std::string_view spelling = SpelledArgument<V>();
    if (spelling.empty() || spelling.front() == '(')
    {
        return {};
    }
    const std::size_t scope = spelling.rfind("::");
    return scope == std::string_view::npos ? spelling : spelling.substr(scope + 2);
}

// A spelling copied into storage of its own, so the long signature strings
// themselves never reach the binary.
template <std::size_t N>
struct FixedText
{
    std::array<char, N + 1> characters{};

    constexpr explicit FixedText(std::string_view text)
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            characters[i] = text[i];
        }
    }
    constexpr std::string_view View() const { return {characters.data(), N}; }
};

template <auto V>
inline constexpr FixedText<SpelledName<V>().size()> SPELLED_NAME{SpelledName<V>()};

// The whole spelling with a leading '&' dropped: "GameRoot::ShowHint".
template <auto V>
constexpr std::string_view QualifiedSpelling()
{
    constexpr std::string_view spelling = SpelledArgument<V>();
    return spelling.starts_with('&') ? spelling.substr(1) : spelling;
}

template <auto V>
inline constexpr FixedText<QualifiedSpelling<V>().size()> QUALIFIED_SPELLING{
    QualifiedSpelling<V>()};

}  // namespace Morvane::StateMachine::detail
