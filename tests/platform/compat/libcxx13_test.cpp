// The browser build writes numbers with ShortestChars where the desktop uses
// std::to_chars; every number the interface shows must read the same in both.
#include "platform/compat/libcxx13.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Gives the reference text. Without a format, std::to_chars picks the shorter of fixed and
// scientific notation and prefers fixed on a tie: 1e4 gives "10000", as "1e+04" is just as long,
// while 1e5 gives "1e+05", one character shorter than "100000". No terminator is written, so the
// string is cut at result.ptr.
template <typename Real>
std::string Desktop(Real value, ks::compat::RealForm form)
{
    char buffer[512];
    const auto result =
        form == ks::compat::RealForm::Scientific
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The check on ec does not end the test, so after a failure the text is still returned and
// compared.
template <typename Real>
std::string Browser(Real value, ks::compat::RealForm form)
{
    char buffer[512];
    const auto result = ks::compat::ShortestChars(buffer, buffer + sizeof buffer, value, form);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

// A failed ASSERT returns from this function only: the remaining form of that value is skipped,
// but the caller goes on to its next value.
template <typename Real>
void ExpectSameText(Real value)
{
    for (const auto form : {ks::compat::RealForm::Shortest, ks::compat::RealForm::Scientific})
    {
        // The message adds the bits because the printed text alone may not identify the value.
        // std::bit_cast needs types of equal size, hence the choice between 32 and 64 bits.
        ASSERT_EQ(Browser(value, form), Desktop(value, form))
            << "value bits " << std::hex
            << static_cast<std::uint64_t>(
                   std::bit_cast<
                       std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>>(value));
    }
}

// Numbers the game shows and the edges of each form: ties between the two
// forms, the smallest and largest values, powers of two whose neighbours are
// unevenly spaced.
const std::vector<double> EDGES = {0.0,
                                   -0.0,
                                   1.0,
                                   -1.0,
                                   0.5,
                                   0.25,
                                   0.1,
                                   0.2,
                                   0.3,
                                   12.345,
                                   100.0,
                                   1e4,
                                   1e5,
                                   123456.0,
                                   1234567.0,
                                   1e15,
                                   1e16,
                                   1e17,
                                   1e21,
                                   1e22,
                                   1.5e20,
                                   1.234e25,
                                   1e-3,
                                   1e-4,
                                   1e-5,
                                   0.00012,
                                   3.14159265358979,
                                   2.718281828459045,
                                   9.999999e-5,
                                   5e-324,
                                   2.2250738585072014e-308,
                                   1.7976931348623157e308,
                                   4503599627370496.0,
                                   9007199254740993.0,
                                   0.3333333333333333,
                                   144.5,
                                   -273.15,
                                   59.99,
                                   1e100,
                                   7e-10};

}  // namespace

TEST(ShortestCharsTest, WritesWhatTheDesktopLibraryWritesForEdgeValues)
{
    for (const double value : EDGES)
    {
        ExpectSameText(value);
        // The same number is a different case as a float: the shortest digits need only tell it
        // from its float neighbours, so the float nearest 0.1 still reads "0.1" although its exact
        // value differs from the double's.
        ExpectSameText(static_cast<float>(value));
    }
    // No entry of EDGES narrows to these float limits, so they are named here.
    ExpectSameText(std::numeric_limits<float>::denorm_min());
    ExpectSameText(std::numeric_limits<float>::max());
    ExpectSameText(std::numeric_limits<float>::min());
    ExpectSameText(std::numeric_limits<double>::infinity());
    ExpectSameText(-std::numeric_limits<float>::infinity());
}

TEST(ShortestCharsTest, WritesWhatTheDesktopLibraryWritesForSpreadBitPatterns)
{
    // A fixed sequence of bit patterns over every exponent, so that any
    // difference shows up the same way on every run.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^64, which is well defined and keeps the sequence the
        // same everywhere. The low bits of such a sequence repeat soonest, the lowest merely
        // alternating, so the float is taken from the upper half.
        state = state * 6364136223846793005u + 1442695040888963407u;
        const auto asFloat = std::bit_cast<float>(static_cast<std::uint32_t>(state >> 32));
        const auto asDouble = std::bit_cast<double>(state);
        // Bit patterns with every exponent bit set are infinities or NaNs and are skipped; the
        // infinities have their own checks in the edge test.
        if (std::isfinite(asFloat))
        {
            ExpectSameText(asFloat);
        }
        if (std::isfinite(asDouble))
        {
            ExpectSameText(asDouble);
        }
        // Short decimals, the kind that authored data and the interface hold.
        const double shortDecimal =
            static_cast<double>(static_cast<std::int64_t>(state % 2000001) - 1000000) / 1000.0;
        // The remainder runs from 0 to 2000000, so the values run from -1000 to 1000 in steps of
        // 0.001: 1012345 becomes 12345, then 12.345. The cast to a signed type comes before the
        // subtraction, so remainders below 1000000 turn negative instead of wrapping.
        ExpectSameText(shortDecimal);
        ExpectSameText(static_cast<float>(shortDecimal));
    }
}

TEST(ShortestCharsTest, ReportsATooSmallBufferWithoutWriting)
{
    // "12.345" needs six characters and only four are offered. The filler shows that nothing was
    // written, which is stricter than std::to_chars, whose buffer contents are unspecified after
    // this error.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    const auto result =
        ks::compat::ShortestChars(buffer, buffer + 4, 12.345, ks::compat::RealForm::Shortest);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + 4);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
}
