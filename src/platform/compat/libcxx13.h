// The C++20 pieces that the browser build's standard library (libc++ 13, as
// Debian's emscripten ships it) lacks, written so that the game's code reads
// as it does on the desktop. The browser build includes this header ahead of
// every file (cmake/Emscripten.cmake); the desktop build never sees it,
// except for the test that checks ShortestChars against the desktop
// library's own std::to_chars.
//
// - <coroutine>: only <experimental/coroutine> exists; its names are brought
//   into std.
// - std::to_chars for float and double (shortest form and scientific): made
//   from printf, choosing the same digits and the same form, byte for byte.
// - std::from_chars for float and double: read with strtof/strtod, which in
//   the browser's one locale ("C") read back exactly what to_chars writes.
// - std::bit_cast, by a copy of the bytes.
// - The std::ranges algorithms the game uses (find, find_if, any_of, all_of,
//   none_of, min_element, max_element, sort, stable_sort), with projections.
#pragma once

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <utility>

namespace ks::compat
{

enum class RealForm
{
    Shortest,    // std::to_chars(first, last, value)
    Scientific,  // std::to_chars(first, last, value, std::chars_format::scientific)
};

// The shortest digits that read back as value, in the form asked for; what
// std::to_chars writes. Writes nothing and returns {last, value_too_large}
// when the text does not fit.
template <typename Real>
std::to_chars_result ShortestChars(char* first, char* last, Real value, RealForm form)
{
    static_assert(std::is_same_v<Real, float> || std::is_same_v<Real, double>);
    char text[64];
    int length = 0;
    if (std::isnan(value))
    {
        length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    }
    else if (std::isinf(value))
    {
        length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    }
    else
    {
        // The fewest significant digits that read back as the same value;
        // printf rounds the exact value correctly, so these are the digits
        // nearest to it, as the shortest-form algorithm picks them.
        constexpr int MOST_DIGITS = std::is_same_v<Real, float> ? 9 : 17;
        char scientific[64];
        int digits = 1;
        for (; digits < MOST_DIGITS; ++digits)
        {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                          static_cast<double>(value));
            const Real back = std::is_same_v<Real, float>
                                  ? static_cast<Real>(std::strtof(scientific, nullptr))
                                  : static_cast<Real>(std::strtod(scientific, nullptr));
            if (back == value)
            {
                break;
            }
        }
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                      static_cast<double>(value));
        length = static_cast<int>(std::strlen(scientific));
        std::memcpy(text, scientific, static_cast<std::size_t>(length) + 1);
        if (form == RealForm::Shortest)
        {
            // The same digits written plainly; the shorter of the two forms
            // wins, the plain one on a tie.
            const char* e = std::strchr(scientific, 'e');
            const int exponent = std::atoi(e + 1);
            char significant[32];
            int count = 0;
            for (const char* c = scientific; c != e; ++c)
            {
                if (*c >= '0' && *c <= '9')
                {
                    significant[count++] = *c;
                }
            }
            char plain[400];
            int at = 0;
            if (std::signbit(value))
            {
                plain[at++] = '-';
            }
            if (exponent < 0)
            {
                plain[at++] = '0';
                plain[at++] = '.';
                for (int zero = 0; zero < -exponent - 1; ++zero)
                {
                    plain[at++] = '0';
                }
                for (int d = 0; d < count; ++d)
                {
                    plain[at++] = significant[d];
                }
            }
            else if (exponent >= count)
            {
                // A whole number past its shortest digits is written exactly,
                // not padded with zeros.
                at += std::snprintf(plain + at, sizeof plain - static_cast<std::size_t>(at), "%.0f",
                                    std::abs(static_cast<double>(value)));
            }
            else
            {
                for (int d = 0; d < count; ++d)
                {
                    if (d == exponent + 1)
                    {
                        plain[at++] = '.';
                    }
                    plain[at++] = significant[d];
                }
            }
            plain[at] = '\0';
            if (at <= length)
            {
                length = at;
                std::memcpy(text, plain, static_cast<std::size_t>(length) + 1);
            }
        }
    }
    if (length > last - first)
    {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

}  // namespace ks::compat

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <experimental/coroutine>

namespace std
{

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

// Like from_chars, takes no leading space, plus sign or hexadecimal form;
// a number longer than 63 characters is refused rather than read.
template <typename Real>
from_chars_result CompatRealFromChars(const char* first, const char* last, Real& value)
{
    char buffer[64];
    const auto length = static_cast<size_t>(last - first);
    if (first == last || length >= sizeof(buffer) || *first == '+' ||
        isspace(static_cast<unsigned char>(*first)) != 0)
    {
        return {first, errc::invalid_argument};
    }
    memcpy(buffer, first, length);
    buffer[length] = '\0';
    const char* digits = buffer[0] == '-' ? buffer + 1 : buffer;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    {
        // from_chars reads the "0" and stops at the "x".
        value = digits == buffer ? Real(0) : -Real(0);
        return {first + (digits - buffer) + 1, errc{}};
    }
    char* end = nullptr;
    errno = 0;
    Real read{};
    if constexpr (is_same_v<Real, float>)
    {
        read = strtof(buffer, &end);
    }
    else
    {
        read = strtod(buffer, &end);
    }
    if (end == buffer)
    {
        return {first, errc::invalid_argument};
    }
    const char* past = first + (end - buffer);
    if (errno == ERANGE)
    {
        return {past, errc::result_out_of_range};
    }
    value = read;
    return {past, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    return CompatRealFromChars(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return CompatRealFromChars(first, last, value);
}

template <typename To, typename From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept
{
    To to;
    memcpy(&to, &from, sizeof(To));
    return to;
}

inline to_chars_result to_chars(char* first, char* last, float value)
{
    return ks::compat::ShortestChars(first, last, value, ks::compat::RealForm::Shortest);
}

inline to_chars_result to_chars(char* first, char* last, double value)
{
    return ks::compat::ShortestChars(first, last, value, ks::compat::RealForm::Shortest);
}

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format)
{
    return ks::compat::ShortestChars(first, last, value,
                                     format == chars_format::scientific
                                         ? ks::compat::RealForm::Scientific
                                         : ks::compat::RealForm::Shortest);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    return ks::compat::ShortestChars(first, last, value,
                                     format == chars_format::scientific
                                         ? ks::compat::RealForm::Scientific
                                         : ks::compat::RealForm::Shortest);
}

namespace ranges
{

// The range forms (a range, then the function, then a projection) of the
// algorithms the game calls; libc++ 13 has none of std::ranges' algorithms.
struct CompatFindIf
{
    template <typename Range, typename Predicate, typename Projection = std::identity>
    auto operator()(Range&& range, Predicate predicate, Projection projection = {}) const
    {
        auto at = std::begin(range);
        for (const auto stop = std::end(range); at != stop; ++at)
        {
            if (std::invoke(predicate, std::invoke(projection, *at)))
            {
                break;
            }
        }
        return at;
    }
};
inline constexpr CompatFindIf find_if{};

struct CompatFind
{
    template <typename Range, typename Value, typename Projection = std::identity>
    auto operator()(Range&& range, const Value& value, Projection projection = {}) const
    {
        return find_if(range, [&](const auto& element) { return element == value; }, projection);
    }
};
inline constexpr CompatFind find{};

struct CompatAnyOf
{
    template <typename Range, typename Predicate, typename Projection = std::identity>
    bool operator()(Range&& range, Predicate predicate, Projection projection = {}) const
    {
        return find_if(range, predicate, projection) != std::end(range);
    }
};
inline constexpr CompatAnyOf any_of{};

struct CompatAllOf
{
    template <typename Range, typename Predicate, typename Projection = std::identity>
    bool operator()(Range&& range, Predicate predicate, Projection projection = {}) const
    {
        return find_if(range, std::not_fn(predicate), projection) == std::end(range);
    }
};
inline constexpr CompatAllOf all_of{};

struct CompatNoneOf
{
    template <typename Range, typename Predicate, typename Projection = std::identity>
    bool operator()(Range&& range, Predicate predicate, Projection projection = {}) const
    {
        return find_if(range, predicate, projection) == std::end(range);
    }
};
inline constexpr CompatNoneOf none_of{};

// A comparison of two elements through a projection.
template <typename Compare, typename Projection>
auto Projected(Compare& compare, Projection& projection)
{
    return [&](const auto& a, const auto& b)
    { return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b)); };
}

struct CompatMinElement
{
    template <typename Range, typename Compare = std::less<>, typename Projection = std::identity>
    auto operator()(Range&& range, Compare compare = {}, Projection projection = {}) const
    {
        return std::min_element(std::begin(range), std::end(range), Projected(compare, projection));
    }
};
inline constexpr CompatMinElement min_element{};

struct CompatMaxElement
{
    template <typename Range, typename Compare = std::less<>, typename Projection = std::identity>
    auto operator()(Range&& range, Compare compare = {}, Projection projection = {}) const
    {
        return std::max_element(std::begin(range), std::end(range), Projected(compare, projection));
    }
};
inline constexpr CompatMaxElement max_element{};

struct CompatSort
{
    template <typename Range, typename Compare = std::less<>, typename Projection = std::identity>
    auto operator()(Range&& range, Compare compare = {}, Projection projection = {}) const
    {
        std::sort(std::begin(range), std::end(range), Projected(compare, projection));
        return std::end(range);
    }
};
inline constexpr CompatSort sort{};

struct CompatStableSort
{
    template <typename Range, typename Compare = std::less<>, typename Projection = std::identity>
    auto operator()(Range&& range, Compare compare = {}, Projection projection = {}) const
    {
        std::stable_sort(std::begin(range), std::end(range), Projected(compare, projection));
        return std::end(range);
    }
};
inline constexpr CompatStableSort stable_sort{};

}  // namespace ranges

}  // namespace std

#endif
