/*
 * Fills numbered placeholders in a text and writes numbers in grouped, fixed, zero-padded or plain
 * form. FormatWith scans the text and passes each readable placeholder to FormatNumber, which
 * parses the format and picks the integer or real path. Grouped and fixed output from both paths
 * goes through a string of decimal digits, so rounding is done on those digits and not in binary.
 * Formats and placeholders that cannot be read raise no error: the number comes out plain, or the
 * placeholder stays as written.
 */
#include "platform/interface/text_format.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace ks
{
namespace
{
enum class Style
{
    Plain,
    Number,  // N: grouped
    Fixed,   // F
    Digits,  // D
};

struct NumericFormat
{
    Style style = Style::Plain;
    int precision = 0;
};

// Reads one letter and up to two digits, so precision is at most 99. "N0" gives grouped with no
// decimals and "F" keeps the default of 2, while "F123" is too long and falls back to Plain.
NumericFormat ParseNumericFormat(std::string_view format)
{
    if (format.empty() || format.size() > 3)
    {
        return {};
    }
    NumericFormat parsed;
    switch (format[0])
    {
        case 'N':
        case 'n':
            parsed = {Style::Number, 2};
            break;
        case 'F':
        case 'f':
            parsed = {Style::Fixed, 2};
            break;
        case 'D':
        case 'd':
            parsed = {Style::Digits, 0};
            break;
        default:
            return {};
    }
    if (format.size() > 1)
    {
        const std::string_view digits = format.substr(1);
        int precision = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), precision);
        // from_chars takes a leading minus; a precision is digits only.
        if (digits[0] < '0' || digits[0] > '9' || error != std::errc() ||
            end != digits.data() + digits.size())
        {
            return {};
        }
        parsed.precision = precision;
    }
    return parsed;
}

// A finite number as sign, significant digits and the place of the decimal
// point: the value is 0.<digits> x 10^point. Zero has no digits.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int point = 0;
};

Decimal DecimalOf(std::int64_t number)
{
    Decimal decimal;
    decimal.negative = number < 0;
    // Through unsigned arithmetic so that the most negative value has a
    // magnitude too.
    const std::uint64_t magnitude = decimal.negative ? 0u - static_cast<std::uint64_t>(number)
                                                     : static_cast<std::uint64_t>(number);
    if (magnitude != 0)
    {
        decimal.digits = std::to_string(magnitude);
    }
    decimal.point = static_cast<int>(decimal.digits.size());
    return decimal;
}

// From the shortest digits that read back as the same number: rounding those
// rather than the exact binary value is what makes 0.25 and 12.345f round the
// way they read.
template <typename Real>
Decimal DecimalOf(Real number)
{
    char buffer[64];
    // Without a precision argument to_chars writes the shortest form that reads back the same.
    // Scientific form puts one digit before the point, which makes the place easy to find.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal decimal;
    std::size_t at = 0;
    if (text[at] == '-')
    {
        decimal.negative = true;
        ++at;
    }
    for (; at < text.size() && text[at] != 'e'; ++at)
    {
        if (text[at] != '.')
        {
            decimal.digits += text[at];
        }
    }
    int exponent = 0;
    // The loop stopped at 'e', so the exponent starts one further on. Its plus sign must be
    // skipped because from_chars does not accept one.
    const std::string_view exponentText = text.substr(at + 1);
    const bool plus = !exponentText.empty() && exponentText[0] == '+';
    std::from_chars(exponentText.data() + (plus ? 1 : 0), exponentText.data() + exponentText.size(),
                    exponent);
    // Zero arrives as "0e+00"; clearing its digit keeps the rule that zero has none.
    if (decimal.digits == "0")
    {
        decimal.digits.clear();
    }
    // 12.5 is written 1.25e+01, and as 0.125 x 10^2 its point is one more than the exponent.
    decimal.point = exponent + 1;
    return decimal;
}

// Adds one to a digit string, carrying from the right: "199" becomes "200" and "99" becomes "100".
// An empty string becomes "1", which WithDecimals needs when a value rounds up from nothing.
void Increment(std::string& digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit)
    {
        if (*digit != '9')
        {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string Grouped(std::string_view digits)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes in wherever the digits left are a multiple of three: "1234567" becomes
        // "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
        {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string WithDecimals(const Decimal& decimal, int precision, bool group)
{
    // The digits of |value| x 10^precision rounded half away from zero.
    const int whole = decimal.point + precision;
    // For 12.345 at precision 2, digits "12345" and point 2 give whole = 4: "1234" is kept, the
    // next digit 5 rounds it to "1235", and the result is "12.35".
    const int count = static_cast<int>(decimal.digits.size());
    std::string scaled;
    // No digit has to be dropped, so zeros fill the missing places: 12.5 at precision 2 becomes
    // "1250".
    if (whole >= count)
    {
        scaled = decimal.digits;
        scaled.append(static_cast<std::size_t>(whole - count), '0');
    }
    else if (whole >= 0)
    {
        scaled = decimal.digits.substr(0, static_cast<std::size_t>(whole));
        // The first dropped digit alone decides. With whole = 0 nothing is kept, yet 0.07 at
        // precision 1 still rounds up to "1" and prints as 0.1. A negative whole skips both
        // branches and leaves zero.
        if (decimal.digits[static_cast<std::size_t>(whole)] >= '5')
        {
            Increment(scaled);
        }
    }
    // Tested after rounding, so that -0.001 at two decimals prints "0.00" without a minus sign.
    const bool zero = scaled.find_first_not_of('0') == std::string::npos;
    const std::size_t decimals = static_cast<std::size_t>(precision);
    // Guarantees one digit before the point: "5" at precision 2 becomes "005" and prints as 0.05.
    if (scaled.size() < decimals + 1)
    {
        scaled.insert(0, decimals + 1 - scaled.size(), '0');
    }
    // The views below point into scaled, so it must not change from here on.
    const std::string_view digits(scaled);
    const std::string_view integerPart = digits.substr(0, digits.size() - decimals);
    std::string text = decimal.negative && !zero ? "-" : "";
    text += group ? Grouped(integerPart) : std::string(integerPart);
    if (decimals > 0)
    {
        text += '.';
        text += digits.substr(digits.size() - decimals);
    }
    return text;
}

template <typename Real>
std::string PlainReal(Real number)
{
    // Negative zero compares equal to zero, so it loses its sign here.
    if (number == 0)
    {
        return "0";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::optional<std::string> NonFinite(double number)
{
    if (std::isnan(number))
    {
        return "NaN";
    }
    if (std::isinf(number))
    {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    return std::nullopt;
}

std::string IntegerText(std::int64_t number, NumericFormat format)
{
    switch (format.style)
    {
        case Style::Number:
        case Style::Fixed:
            // Integers share the decimal path, so 1234 with "N2" gives "1,234.00".
            return WithDecimals(DecimalOf(number), format.precision, format.style == Style::Number);
        case Style::Digits:
        {
            const Decimal decimal = DecimalOf(number);
            std::string digits = decimal.digits.empty() ? "0" : decimal.digits;
            // The precision is a minimum count of digits and leaves out the sign: -7 with "D3"
            // gives "-007".
            if (digits.size() < static_cast<std::size_t>(format.precision))
            {
                digits.insert(0, static_cast<std::size_t>(format.precision) - digits.size(), '0');
            }
            return (decimal.negative ? "-" : "") + digits;
        }
        case Style::Plain:
            break;
    }
    return std::to_string(number);
}

// Stays a template so that a float keeps its own shortest digits: 0.1f prints as 0.1, whereas
// widening it to double first would bring out extra digits.
template <typename Real>
std::string RealText(Real number, NumericFormat format)
{
    if (const auto special = NonFinite(static_cast<double>(number)))
    {
        return *special;
    }
    // Digits is meant for integers; a real number with "D" comes out plain.
    if (format.style == Style::Number || format.style == Style::Fixed)
    {
        return WithDecimals(DecimalOf(number), format.precision, format.style == Style::Number);
    }
    return PlainReal(number);
}

// The format is a view into the text being formatted, so a placeholder must not outlive that text.
struct Placeholder
{
    std::size_t index = 0;
    std::string_view format;
};

// The inside of "{...}": an index of decimal digits, then optionally ":" and
// a format.
std::optional<Placeholder> ParsePlaceholder(std::string_view inside)
{
    // With no colon, find returns npos and substr takes the whole inside as the index.
    const std::size_t colon = inside.find(':');
    const std::string_view index = inside.substr(0, colon);
    Placeholder placeholder;
    const auto [end, error] =
        std::from_chars(index.data(), index.data() + index.size(), placeholder.index);
    // The whole index must be digits, so "", "x" and "0 " all fail.
    if (index.empty() || error != std::errc() || end != index.data() + index.size())
    {
        return std::nullopt;
    }
    if (colon != std::string_view::npos)
    {
        placeholder.format = inside.substr(colon + 1);
    }
    return placeholder;
}
}  // namespace

std::string FormatNumber(const FormatArgument& number, std::string_view format)
{
    const NumericFormat parsed = ParseNumericFormat(format);
    if (const auto* integer = std::get_if<std::int64_t>(&number.value))
    {
        return IntegerText(*integer, parsed);
    }
    if (const auto* single = std::get_if<float>(&number.value))
    {
        return RealText(*single, parsed);
    }
    if (const auto* real = std::get_if<double>(&number.value))
    {
        return RealText(*real, parsed);
    }
    // A text argument is copied as it is, whatever the format says.
    return std::string(std::get<std::string_view>(number.value));
}

std::string FormatWith(std::string_view format, std::span<const FormatArgument> arguments)
{
    std::string text;
    text.reserve(format.size() + 16);
    std::size_t at = 0;
    while (at < format.size())
    {
        const char c = format[at];
        // Doubled braces are tested first, so "{{{0}}}" with 5 gives a literal brace, then 5, then
        // a literal brace: "{5}".
        const bool doubled = at + 1 < format.size() && format[at + 1] == c;
        if ((c == '{' || c == '}') && doubled)
        {
            text += c;
            at += 2;
            continue;
        }
        // A single closing brace also passes through here as ordinary text.
        if (c != '{')
        {
            text += c;
            ++at;
            continue;
        }
        const std::size_t close = format.find_first_of("{}", at + 1);
        // Only the first brace is given up, so a later placeholder still works: "{a {0}" with 5
        // gives "{a 5".
        if (close == std::string_view::npos || format[close] == '{')
        {
            // An opening brace with no placeholder after it stays as written.
            text += c;
            ++at;
            continue;
        }
        const std::string_view whole = format.substr(at, close - at + 1);
        const auto placeholder = ParsePlaceholder(whole.substr(1, whole.size() - 2));
        // An index beyond the arguments leaves the placeholder visible: "{3}" with one argument
        // prints as "{3}".
        if (placeholder && placeholder->index < arguments.size())
        {
            text += FormatNumber(arguments[placeholder->index], placeholder->format);
        }
        else
        {
            text += whole;
        }
        at = close + 1;
    }
    return text;
}

}  // namespace ks
