/*
 * Reads short JSON texts into engine values through ReadJson and checks either the value that
 * comes out or the exact message of the fault. Read returns the value, while Fault catches the
 * DataError and returns its text, so that a plain string comparison covers both the wording and
 * the path. The place named in a message comes from a ReadScope and from the Field, Object and
 * Owner guards open on it at that moment, so the guards must be alive during the read. Whole
 * messages are compared, so a change of wording in the reader has to be made here too.
 */
#include "platform/engine/json_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/geometric.hpp>

namespace ks
{
namespace
{

enum class Lane
{
    Left,
    Right,
};

// The argument only selects the overload and its value is unused. The order of the names matters:
// the fault for an unknown name lists them as written here, "Left" and then "Right".
constexpr auto EnumNames(Lane)
{
    return std::array{EnumName<Lane>{"Left", Lane::Left}, EnumName<Lane>{"Right", Lane::Right}};
}

template <class T>
T Read(const char* text)
{
    ReadScope scope("test.json");
    // The braces start numbers at zero, so a result can't depend on leftover memory.
    T value{};
    ReadJson(Json::parse(text), value, scope);
    return value;
}

// Only DataError is caught. An exception of another type goes on to the test and fails it there.
template <class T>
std::string Fault(const char* text)
{
    ReadScope scope("test.json");
    // Open until the function returns, so that each message starts its path with "value"; a fault
    // in a list item adds to it, as in value[2].
    ReadScope::Field field(scope, "value");
    T value{};
    try
    {
        ReadJson(Json::parse(text), value, scope);
    }
    catch (const DataError& error)
    {
        return error.what();
    }
    // Reached only when the read succeeds. The text matches no expected message, so a fault that
    // doesn't come fails the comparison.
    return "no fault";
}

TEST(JsonValue, MessageNamesFileObjectOwnerAndField)
{
    ReadScope scope("assets/scenes/Main.scene");
    ReadScope::Object object(scope, "Canvas/Coins");
    ReadScope::Owner owner(scope, "component CoinsRewardCollector");
    ReadScope::Field field(scope, "speed");
    float speed = 0.0f;
    try
    {
        // This builds a JSON string directly from the characters; nothing is parsed, so no inner
        // quotes are needed.
        ReadJson(Json("fast"), speed, scope);
        // Without this, a read that succeeded would skip the catch block and the test would pass
        // with nothing compared.
        FAIL() << "a text read as a number";
    }
    catch (const DataError& error)
    {
        EXPECT_STREQ(error.what(),
                     "assets/scenes/Main.scene: object \"Canvas/Coins\": component "
                     "CoinsRewardCollector: field \"speed\": expected a number, got \"fast\"");
    }
}

TEST(JsonValue, NestedFieldsAndListItemsJoinIntoOnePath)
{
    ReadScope scope("a.asset");
    {
        // Names are joined by a dot and an index follows in brackets without one, so Curve, keys,
        // 2 and time give Curve.keys[2].time.
        ReadScope::Field outer(scope, "Curve");
        ReadScope::Field keys(scope, "keys");
        ReadScope::Field item(scope, std::size_t{2});
        ReadScope::Field time(scope, "time");
        EXPECT_EQ(scope.Where(), "a.asset: field \"Curve.keys[2].time\"");
    }
    // The end of the block has closed all four fields, which leaves the file name alone.
    EXPECT_EQ(scope.Where(), "a.asset");
}

TEST(JsonValue, FaultsOfEachKind)
{
    struct Case
    {
        const char* name;
        // Each row reads a different type, so the call to Fault is wrapped to give the rows one
        // type. It runs in the loop, not while the table is built.
        std::function<std::string()> fault;
        const char* expected;
        const char* below = "";  // where under "value" the fault sits
    };
    const Case cases[] = {
        {"bool", [] { return Fault<bool>("1"); }, "expected true or false, got 1"},
        {"int from fraction", [] { return Fault<int>("1.5"); },
         "expected a whole number from -2147483648 to 2147483647, got 1.5"},
        {"int8 range", [] { return Fault<std::int8_t>("300"); },
         "expected a whole number from -128 to 127, got 300"},
        {"unsigned negative", [] { return Fault<unsigned>("-1"); },
         "expected a whole number from 0 to 4294967295, got -1"},
        {"string", [] { return Fault<std::string>("5"); }, "expected a text, got 5"},
        {"enum", [] { return Fault<Lane>("\"Middle\""); },
         "expected one of \"Left\", \"Right\", got \"Middle\""},
        {"vec3 size", [] { return Fault<glm::vec3>("[1, 2]"); },
         "expected a list of 3 numbers, got [1,2]"},
        {"vec3 unknown key", [] { return Fault<glm::vec3>("{\"x\": 1, \"q\": 2}"); },
         "unknown field \"q\""},
        {"colour hex", [] { return Fault<Color>("\"#12345\""); },
         "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
        {"rotation", [] { return Fault<glm::quat>("[1, 2]"); },
         "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got [1,2]"},
        {"zero quaternion", [] { return Fault<glm::quat>("[0, 0, 0, 0]"); },
         "a rotation quaternion must not be zero"},
        {"list", [] { return Fault<std::vector<int>>("{}"); }, "expected a list, got {}"},
        {"curve key", [] { return Fault<AnimationCurve>("[{\"time\": 0}]"); },
         "expected a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}, got {\"time\":0}",
         "[0]"},
        {"gradient mode", [] { return Fault<Gradient>("{\"mode\": \"Smooth\"}"); },
         "expected one of \"Blend\", \"Fixed\", got \"Smooth\"", ".mode"},
        {"long value is cut",
         []
         {
             // The value is printed without the space after the colon and cut after 60 characters:
             // 6 for the brace, key, colon and opening quote, then 54 digits, then three dots.
             return Fault<float>(
                 R"({"a": "0123456789012345678901234567890123456789012345678901234567890"})");
         },
         "expected a number, got "
         "{\"a\":\"012345678901234567890123456789012345678901234567890123..."},
    };
    for (const Case& c : cases)
    {
        // With an empty below the path is just "value"; the curve key row adds "[0]" and so
        // expects value[0].
        EXPECT_EQ(c.fault(),
                  "test.json: field \"value" + std::string(c.below) + "\": " + c.expected)
            << c.name;
    }
}

TEST(JsonValue, ItemFaultsNameTheirIndex)
{
    EXPECT_EQ(Fault<std::vector<float>>("[1, 2, \"x\"]"),
              "test.json: field \"value[2]\": expected a number, got \"x\"");
    // A key may itself be a list, so the second index is the place inside the key: the true is
    // entry 1 of key 1.
    EXPECT_EQ(Fault<AnimationCurve>("{\"keys\": [[0, 1], [1, true]]}"),
              "test.json: field \"value.keys[1][1]\": expected a number, got true");
    EXPECT_EQ(Fault<Gradient>("{\"alphaKeys\": [{\"time\": 0, \"alpha\": \"x\"}]}"),
              "test.json: field \"value.alphaKeys[0].alpha\": expected a number, got \"x\"");
}

TEST(JsonValue, NumbersAndTexts)
{
    // A zero fraction still counts as a whole number, while 1.5 is refused above.
    EXPECT_EQ(Read<int>("3.0"), 3);
    EXPECT_EQ(Read<int>("-7"), -7);
    // The largest 64-bit value fits neither a signed 64-bit integer nor a double exactly, so it
    // would be lost if the reader went through one of them.
    EXPECT_EQ(Read<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_FLOAT_EQ(Read<float>("2"), 2.0f);
    EXPECT_TRUE(Read<bool>("true"));
    EXPECT_EQ(Read<std::string>("\"Main\""), "Main");
    EXPECT_EQ(Read<Lane>("\"Right\""), Lane::Right);
    EXPECT_EQ(Read<std::vector<int>>("[1, 2, 3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Read<std::optional<int>>("null"), std::nullopt);
    EXPECT_EQ(Read<std::optional<int>>("4"), 4);
}

TEST(JsonValue, VectorsAndColours)
{
    EXPECT_EQ(Read<glm::vec3>("[1, 2, 3]"), glm::vec3(1, 2, 3));
    // The object form may leave parts out; x stays 0.
    EXPECT_EQ(Read<glm::vec2>("{\"y\": 5}"), glm::vec2(0, 5));
    // Three numbers leave alpha at 1.
    EXPECT_EQ(Read<Color>("[0.5, 0.25, 1]"), Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(Read<Color>("{\"r\": 1, \"a\": 0.5}"), Color(1.0f, 0.0f, 0.0f, 0.5f));
    // Each pair of hex digits is divided by 255: 80 is 128, so green is 128/255, and 40 is 64, so
    // alpha is 64/255.
    const Color hex = Read<Color>("\"#FF800040\"");
    EXPECT_NEAR(hex.r, 1.0f, 1e-6f);
    EXPECT_NEAR(hex.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(hex.b, 0.0f, 1e-6f);
    EXPECT_NEAR(hex.a, 64.0f / 255.0f, 1e-6f);
    // Small letters work as well, and six digits mean full alpha.
    EXPECT_FLOAT_EQ(Read<Color>("\"#00ff00\"").a, 1.0f);
}

TEST(JsonValue, RotationsFromEulerDegreesOrQuaternion)
{
    const glm::vec3 forward(0, 0, 1);
    // Yaw 90 turns +Z toward +X.
    const glm::vec3 yawed = Read<glm::quat>("[0, 90, 0]") * forward;
    EXPECT_NEAR(glm::distance(yawed, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // Z first, then X, then Y: pitch 90 then yaw 90 sends +Z down, roll is
    // applied first so it must not move the forward axis.
    const glm::vec3 pitched = Read<glm::quat>("{\"euler\": [90, 90, 45]}") * forward;
    EXPECT_NEAR(glm::distance(pitched, glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    // The expected y and z are cos 30, which is 0.8660254, and sin 30, which is 0.5.
    const glm::vec3 right = Read<glm::quat>("[30, 0, 90]") * glm::vec3(1, 0, 0);
    // Roll 90 takes +X to +Y, then pitch 30 about X tips it toward +Z.
    EXPECT_NEAR(glm::distance(right, glm::vec3(0, 0.8660254f, 0.5f)), 0.0f, 1e-5f);
    // Four numbers are x, y, z, w, so this is the identity at length 2. Reading scales it to
    // length 1, which gives w 1.
    const glm::quat q = Read<glm::quat>("[0, 0, 0, 2]");
    EXPECT_FLOAT_EQ(q.w, 1.0f);
}

TEST(JsonValue, CurvesInEveryForm)
{
    const AnimationCurve full = Read<AnimationCurve>(
        R"({"keys": [{"time": 1, "value": 2, "outTangent": 3}, {"time": 0, "value": 0}]})");
    ASSERT_EQ(full.KeyCount(), 2u);
    EXPECT_EQ(full.Keys()[1], (Keyframe{1, 2, 0, 3}));  // sorted, in tangent defaulted
    // The compact form takes two numbers, or four with the tangents. The text "inf" gives an
    // infinite tangent, since JSON has no number for it.
    const AnimationCurve compact = Read<AnimationCurve>(R"([[0, 0], [1, 1, "inf", 0]])");
    EXPECT_TRUE(std::isinf(compact.Keys()[1].inTangent));
    EXPECT_TRUE(Read<AnimationCurve>("{}").Empty());
}

TEST(JsonValue, GradientWithModeAndKeys)
{
    const Gradient g = Read<Gradient>(
        R"({"colorKeys": [{"time": 0, "color": [1, 0, 0]}, {"time": 1, "color": "#0000FF"}],
            "alphaKeys": [{"time": 0, "alpha": 0}], "mode": "Fixed"})");
    EXPECT_EQ(g.Mode(), GradientMode::Fixed);
    // Fixed doesn't blend but takes the next key's colour: 0.5 lies after red at 0 and before blue
    // at 1, so the result is blue. The lone alpha key gives 0 everywhere.
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 0, 1, 0));
}

}  // namespace
}  // namespace ks
