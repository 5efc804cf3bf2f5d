/*
 * Runs preference values through SerializePreferences and ParsePreferences and checks what
 * survives. The parser answers with three parts: the values it kept, the entries it skipped, and a
 * fault text that stays empty while the document as a whole is usable. A number that does not fit
 * therefore costs only its own entry.
 */
#include "platform/storage/preference_file.h"

#include <gtest/gtest.h>

namespace ks
{
namespace
{

TEST(PreferenceFile, RoundTripKeepsTypesAndSortsKeys)
{
    const PreferenceValues values = {
        {"Zeta", std::int32_t{-5}},
        {"Alpha", std::string("a \"quoted\" text, with commas")},
        {"Mid", std::int32_t{INT32_MAX}},
        {"Empty", std::string()},
        {"Number text", std::string("42")},
    };
    const std::string text = SerializePreferences(values);
    EXPECT_LT(text.find("\"Alpha\""), text.find("\"Empty\""));
    EXPECT_LT(text.find("\"Mid\""), text.find("\"Zeta\""));
    const ParsedPreferences parsed = ParsePreferences(text);
    EXPECT_TRUE(parsed.fault.empty()) << parsed.fault;
    EXPECT_TRUE(parsed.skipped.empty());
    EXPECT_EQ(parsed.values, values);
}

TEST(PreferenceFile, IntegersOutsideThirtyTwoBitsAreSkipped)
{
    struct Case
    {
        const char* number;
        bool kept;
    };
    // The first two are the exact limits of a 32-bit integer and the next two lie one beyond. 1e3
    // equals 1000 but is still skipped, and 2^64 - 1 would turn into -1 if it were merely
    // narrowed.
    const Case cases[] = {
        {"2147483647", true},   {"-2147483648", true}, {"2147483648", false},
        {"-2147483649", false}, {"1e3", false},        {"18446744073709551615", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        const ParsedPreferences parsed = ParsePreferences(
            std::string("{\"version\": 1, \"values\": {\"N\": ") + c.number + "}}");
        EXPECT_TRUE(parsed.fault.empty()) << parsed.fault;
        EXPECT_EQ(parsed.values.contains("N"), c.kept);
        EXPECT_EQ(parsed.skipped.size(), c.kept ? 0u : 1u);
        if (c.kept)
        {
            EXPECT_EQ(std::to_string(std::get<std::int32_t>(parsed.values.at("N"))), c.number);
        }
    }
}

TEST(PreferenceFile, TextThatIsNotUtf8IsWrittenWithReplacementCharacters)
{
    // The byte 0xFF never occurs in UTF-8; it comes back as EF BF BD, the encoding of U+FFFD.
    const PreferenceValues values = {{"Name", std::string("ok\xff")}};
    const ParsedPreferences parsed = ParsePreferences(SerializePreferences(values));
    ASSERT_TRUE(parsed.fault.empty()) << parsed.fault;
    EXPECT_EQ(std::get<std::string>(parsed.values.at("Name")), "ok\xef\xbf\xbd");
}

}  // namespace
}  // namespace ks
