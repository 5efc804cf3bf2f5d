/*
 * Compares number and placeholder formatting with exact strings. The tests fill tables of finished
 * results and expected text, and ExpectAll walks through them. Two tables cover FormatNumber with
 * its format codes, and two cover Format, first with well-formed placeholders and then with broken
 * ones, which are kept as text and raise no error.
 */
#include "platform/interface/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ks
{
namespace
{

struct Case
{
    // Holds the finished string, so the formatting has already run by the time ExpectAll starts.
    std::string actual;
    const char* expected;
};

// A failure is reported at the line inside this helper, not at the table, so the message carries
// the row, counted from 0.
void ExpectAll(std::initializer_list<Case> cases)
{
    int row = 0;
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.actual, c.expected) << "row " << row;
        ++row;
    }
}

TEST(TextFormat, NumbersWithDecimalsRoundHalfAwayFromZeroAndGroup)
{
    // Rounding goes by the decimal digits as written, not by the binary value: 1.005 is stored
    // slightly below that, yet gives 1.01. The carry may add a digit and a separator, as in
    // 999.95. A result that rounds to zero loses its minus sign, so -0.04 gives 0.0. N without a
    // digit means two decimals, and F leaves out the grouping.
    ExpectAll({
        {FormatNumber(1234.56, "N1"), "1,234.6"},
        {FormatNumber(0.25, "N1"), "0.3"},
        {FormatNumber(-0.25, "N1"), "-0.3"},
        {FormatNumber(0.05, "N1"), "0.1"},
        {FormatNumber(0.04, "N1"), "0.0"},
        {FormatNumber(-0.04, "N1"), "0.0"},
        {FormatNumber(-0.0, "N1"), "0.0"},
        {FormatNumber(999.95, "N1"), "1,000.0"},
        {FormatNumber(12.345, "N1"), "12.3"},
        {FormatNumber(12.345f, "N2"), "12.35"},
        {FormatNumber(1.005, "N2"), "1.01"},
        {FormatNumber(2.5, "N0"), "3"},
        {FormatNumber(-2.5, "N0"), "-3"},
        {FormatNumber(-1234567.891, "N2"), "-1,234,567.89"},
        {FormatNumber(1.5, "N"), "1.50"},
        {FormatNumber(1.5, "n3"), "1.500"},
        {FormatNumber(100.0, "N0"), "100"},
        {FormatNumber(1e21, "N0"), "1,000,000,000,000,000,000,000"},
        {FormatNumber(1e-7, "N2"), "0.00"},
        {FormatNumber(1234.5, "F1"), "1234.5"},
        {FormatNumber(0.125, "F2"), "0.13"},
        {FormatNumber(std::nan(""), "N1"), "NaN"},
        {FormatNumber(-std::numeric_limits<double>::infinity(), "N1"), "-Infinity"},
    });
}

TEST(TextFormat, IntegersAndPlainNumbers)
{
    // The smallest 64-bit integer has no positive counterpart in its type, so its digits cannot
    // come from simply negating it. D counts digits without the sign, which makes -7 come out as
    // -007. A float prints its own shortest digits: 0.1f widened to double would show as
    // 0.10000000149011612.
    ExpectAll({
        {FormatNumber(0, ""), "0"},
        {FormatNumber(-42, ""), "-42"},
        {FormatNumber(1234, "N1"), "1,234.0"},
        {FormatNumber(-1234567, "N0"), "-1,234,567"},
        {FormatNumber(std::numeric_limits<std::int64_t>::min(), "N0"),
         "-9,223,372,036,854,775,808"},
        {FormatNumber(7, "D3"), "007"},
        {FormatNumber(-7, "D3"), "-007"},
        {FormatNumber(12345, "D3"), "12345"},
        {FormatNumber(0, "D"), "0"},
        {FormatNumber(0.1, ""), "0.1"},
        {FormatNumber(0.1f, ""), "0.1"},
        {FormatNumber(-0.0, ""), "0"},
        {FormatNumber(1e21, ""), "1e+21"},
        {FormatNumber(std::numeric_limits<double>::infinity(), ""), "Infinity"},
        // Formats we do not know, and D on a fraction, give the plain number.
        {FormatNumber(1.5, "X"), "1.5"},
        {FormatNumber(1.5, "N100"), "1.5"},
        {FormatNumber(1.5, "D2"), "1.5"},
        {FormatNumber(1.5, "N-1"), "1.5"},
    });
}

TEST(TextFormat, PlaceholdersAreFilledFromTheArguments)
{
    const std::string name = "Racer";
    // Arguments may be numbers, literals, std::string or std::string_view, and may be used out of
    // order or repeatedly. In the last row the doubled braces pair up from the left: {{ gives a
    // brace, {0} gives 5, and }} gives the closing brace.
    ExpectAll({
        {Format("LEVEL {0}", 7), "LEVEL 7"},
        {Format("no placeholders"), "no placeholders"},
        {Format("{1} before {0}", "a", "b"), "b before a"},
        {Format("{0}{0}", 3), "33"},
        {Format("{0} rides {1}", name, std::string_view("far")), "Racer rides far"},
        {Format("{0:N1}", "text ignores formats"), "text ignores formats"},
        {Format("{0:N1} s | {1:N1} s | {2:N1} s", 12.345f, 1234.56f, 1246.905),
         "12.3 s | 1,234.6 s | 1,246.9 s"},
        {Format("{0:}", 2.5), "2.5"},
        {Format("{{0}} is {0}", 1), "{0} is 1"},
        {Format("{{{0}}}", 5), "{5}"},
    });
}

TEST(TextFormat, MalformedPlaceholdersStayAsWritten)
{
    // After a brace that opens nothing valid, scanning goes on with the next character. In "{0{1}"
    // the first brace and the 0 are copied and {1} is still filled, giving {02. An index with no
    // argument stays as text, and so does one too large for a 64-bit integer.
    ExpectAll({
        {Format("open {", 1), "open {"},
        {Format("close } here", 1), "close } here"},
        {Format("{0", 1), "{0"},
        {Format("{}", 1), "{}"},
        {Format("{x}", 1), "{x}"},
        {Format("{-1}", 1), "{-1}"},
        {Format("{ 0}", 1), "{ 0}"},
        {Format("{1}", 1), "{1}"},
        {Format("{0{1}", 1, 2), "{02"},
        {Format("{99999999999999999999}", 1), "{99999999999999999999}"},
    });
}

}  // namespace
}  // namespace ks
