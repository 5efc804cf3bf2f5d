// Composite text formatting for labels: a format text with numbered
// placeholders filled from arguments, and numbers written with a numeric
// format.
//
//     ks::Format("LEVEL {0}", 7)                  -> "LEVEL 7"
//     ks::Format("{0:N1} + {1:N1} s", 1234.56, 2) -> "1,234.6 + 2.0 s"
//     ks::FormatNumber(0.25, "N1")                -> "0.3"
//
// Placeholders are {index} or {index:format}; an argument may appear any
// number of times or not at all. "{{" and "}}" stand for single braces.
// Arguments are integers, floats, doubles and texts.
//
// Numeric formats (letter case does not matter, p is 0 to 99 digits):
//   N or Np  p decimals (2 when p is left out), digits grouped by "," in threes
//   F or Fp  p decimals (2 when left out), no grouping
//   D or Dp  integers only: at least p digits, padded with leading zeros
//   (none)   integers in decimal; floats and doubles in the shortest form that
//            reads back as the same number
// The decimal point is always "."; labels do not follow the device's locale.
// Rounding is half away from zero on the number as it reads in its shortest
// form, so 0.25 -> "0.3", -0.25 -> "-0.3" and 1.005 (as written) -> "1.01" with
// N2. A result that rounds to zero has no sign ("0.0", never "-0.0").
// Not-a-number and infinities read "NaN", "Infinity" and "-Infinity".
//
// Nothing here throws. A malformed placeholder (no closing brace, no index,
// an index without an argument) and a lone "{" or "}" are kept in the result
// exactly as written, so a broken label shows where it is broken. A numeric
// format that is not one of the above, or D on a non-integer, writes the
// number in its plain form; a format given to a text argument is ignored.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ks
{

// One argument of Format. Texts are borrowed for the duration of the call.
class FormatArgument
{
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArgument(T number)
        : value(static_cast<std::int64_t>(number))
    {
    }
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}
    FormatArgument(const char* text) : value(std::string_view(text)) {}

private:
    friend std::string FormatNumber(const FormatArgument& number, std::string_view format);

    std::variant<std::int64_t, float, double, std::string_view> value;
};

// One argument written with a numeric format; a text comes back as it is.
std::string FormatNumber(const FormatArgument& number, std::string_view format);

// The placeholders of format filled from arguments.
std::string FormatWith(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Args>
std::string Format(std::string_view format, const Args&... arguments)
{
    // The trailing element only keeps the array from being empty.
    const FormatArgument list[] = {FormatArgument(arguments)..., FormatArgument(0)};
    return FormatWith(format, std::span(list, sizeof...(Args)));
}

}  // namespace ks
