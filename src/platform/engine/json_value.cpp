/*
 * Turns parsed JSON into engine values and reports bad data with the exact place it was found. The
 * readers share a ReadScope, whose small guard objects push and pop the current object, owner and
 * field as reading goes deeper. A failure ends in ReadScope::Fail, which composes the message from
 * that state and throws DataError, so readers need no error returns. The larger readers (curves,
 * gradients, rotations) are put together from the number and vector readers, each adding its own
 * step to the field path.
 */
#include "platform/engine/json_value.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <utility>

#include "platform/math/rotation.h"

namespace ks
{

namespace
{

// Long values (a whole object given where a number belongs) are cut so the
// message stays one readable line.
constexpr std::size_t MAX_SHOWN = 60;

// Yields at most 63 bytes: 60 of the dumped value and the three dots.
std::string Show(const Json& value)
{
    std::string text = value.dump();
    if (text.size() > MAX_SHOWN)
    {
        text.resize(MAX_SHOWN);
        text += "...";
    }
    return text;
}

// The guard puts the index on the path while the number is read, so a bad second element is
// reported as field "[1]". The caller must have checked that the index is in range.
float Component(const Json& json, std::size_t index, ReadScope& scope)
{
    ReadScope::Field item(scope, index);
    return static_cast<float>(ReadNumber(json[index], scope));
}

// Reads a fixed-size float vector from a list of count numbers or from an
// object whose keys come from names (one name per component).
template <class Vec>
void ReadVector(const Json& json, Vec& out, std::initializer_list<std::string_view> names,
                std::string_view expected, ReadScope& scope)
{
    constexpr auto count = static_cast<std::size_t>(Vec::length());
    // A list must have exactly count elements; one of another length falls through to the error at
    // the end.
    if (json.is_array() && json.size() == count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            out[static_cast<typename Vec::length_type>(i)] = Component(json, i, scope);
        }
        return;
    }
    if (json.is_object())
    {
        // Rejects unknown keys, but missing ones are allowed: their components keep what out
        // already held. Reading {"y": 2} into (1, 1, 1) gives (1, 2, 1), so callers choose the
        // defaults by what they pass in.
        CheckObjectKeys(json, names, expected, scope);
        std::size_t i = 0;
        for (std::string_view name : names)
        {
            const auto it = json.find(name);
            if (it != json.end())
            {
                ReadScope::Field component(scope, name);
                out[static_cast<typename Vec::length_type>(i % count)] =
                    static_cast<float>(ReadNumber(*it, scope));
            }
            // Advances for absent keys too, which keeps i in step with the name's component.
            ++i;
        }
        return;
    }
    scope.Expected(expected, json);
}

// Gives 0 to 15 for a hex digit in either case, or -1 for another character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// Accepts "#RRGGBB" and "#RRGGBBAA". The result is built in a local, so out is untouched when this
// returns false.
bool ReadHexColor(const std::string& text, glm::vec4& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    {
        return false;
    }
    // Alpha starts at 1 and stays there for the six-digit form.
    glm::vec4 color(0.0f, 0.0f, 0.0f, 1.0f);
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel)
    {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
        {
            return false;
        }
        // For "#FF8000" the pairs give 255, 128 and 0, so the colour is (1, 0.502, 0, 1).
        color[static_cast<glm::length_t>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = color;
    return true;
}

// JSON has no literal for infinity, so it is written as the text "inf" or "-inf". Another text
// falls through to the number check and is reported.
float ReadTangent(const Json& json, ReadScope& scope)
{
    if (json.is_string())
    {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "inf")
        {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-inf")
        {
            return -std::numeric_limits<float>::infinity();
        }
    }
    if (!json.is_number())
    {
        scope.Expected("a number or \"inf\"", json);
    }
    return static_cast<float>(json.get<double>());
}

// Takes the short forms [time, value] and [time, value, inTangent, outTangent], or an object with
// those names. Tangents that are not given keep the Keyframe defaults.
Keyframe ReadKey(const Json& json, ReadScope& scope)
{
    Keyframe key;
    if (json.is_array() && (json.size() == 2 || json.size() == 4))
    {
        key.time = Component(json, 0, scope);
        key.value = Component(json, 1, scope);
        if (json.size() == 4)
        {
            {
                // The inner block ends this guard before the next one starts; otherwise a fault in
                // the last element would be shown at "[2][3]" instead of "[3]".
                ReadScope::Field in(scope, std::size_t{2});
                key.inTangent = ReadTangent(json[2], scope);
            }
            ReadScope::Field out(scope, std::size_t{3});
            key.outTangent = ReadTangent(json[3], scope);
        }
        return key;
    }
    const char* expected = "a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}";
    // A list of any other length lands here too and fails as not being an object.
    CheckObjectKeys(json, {"time", "value", "inTangent", "outTangent"}, expected, scope);
    // Both must be present before the loop below, because indexing a const Json with a missing key
    // is not allowed.
    if (!json.contains("time") || !json.contains("value"))
    {
        scope.Expected(expected, json);
    }
    for (const auto& [name, target] : {std::pair{"time", &key.time}, {"value", &key.value}})
    {
        ReadScope::Field field(scope, name);
        *target = static_cast<float>(ReadNumber(json[name], scope));
    }
    for (const auto& [name, target] :
         {std::pair{"inTangent", &key.inTangent}, {"outTangent", &key.outTangent}})
    {
        if (json.contains(name))
        {
            ReadScope::Field field(scope, name);
            *target = ReadTangent(json[name], scope);
        }
    }
    return key;
}

// The caller must have checked that "time" exists. The guard ends on return, so a field read next
// does not appear beneath "time".
float ReadKeyTime(const Json& json, ReadScope& scope)
{
    ReadScope::Field field(scope, "time");
    return static_cast<float>(ReadNumber(json["time"], scope));
}

}  // namespace

ReadScope::ReadScope(std::string fileName) : file(std::move(fileName))
{
}

// Joins the parts that are set, from the outside in: file, object, owner, field. The steps "keys",
// "[2]" and "time" are shown as keys[2].time.
std::string ReadScope::Where() const
{
    std::string where = file;
    if (!objectPath.empty())
    {
        where += ": object \"" + objectPath + "\"";
    }
    if (!owner.empty())
    {
        where += ": " + owner;
    }
    if (!fieldPath.empty())
    {
        where += ": field \"";
        for (std::size_t i = 0; i < fieldPath.size(); ++i)
        {
            // Index steps start with a bracket and attach directly to the name before them, so
            // they get no dot.
            if (i > 0 && fieldPath[i][0] != '[')
            {
                where += '.';
            }
            where += fieldPath[i];
        }
        where += '"';
    }
    return where;
}

// Does not return. The message is composed before the throw, while the guards are still in place;
// unwinding then pops them and leaves the scope as it was.
void ReadScope::Fail(std::string_view problem) const
{
    throw DataError(Where() + ": " + std::string(problem));
}

// Ends in Fail and so never returns either, which is why value-returning readers can finish on
// this call.
void ReadScope::Expected(std::string_view what, const Json& got) const
{
    Fail("expected " + std::string(what) + ", got " + Show(got));
}

// Swaps in the new path and keeps the old one, so nested objects restore correctly as long as
// guards end in reverse order.
ReadScope::Object::Object(ReadScope& s, std::string path)
    : scope(s), previous(std::exchange(s.objectPath, std::move(path)))
{
}

ReadScope::Object::~Object()
{
    scope.objectPath = std::move(previous);
}

// Field steps are relative to their owner, so the current ones are set aside and an empty path
// begins. The destructor puts both back.
ReadScope::Owner::Owner(ReadScope& s, std::string label)
    : scope(s),
      previous(std::exchange(s.owner, std::move(label))),
      previousFields(std::exchange(s.fieldPath, {}))
{
}

ReadScope::Owner::~Owner()
{
    scope.owner = std::move(previous);
    scope.fieldPath = std::move(previousFields);
}

ReadScope::Field::Field(ReadScope& s, std::string_view name) : scope(s)
{
    scope.fieldPath.emplace_back(name);
}

ReadScope::Field::Field(ReadScope& s, std::size_t index) : scope(s)
{
    // Appended in place: GCC 12 at -O3 misreads "[" + text + "]" as an
    // overlapping copy (-Wrestrict) and the warning is an error here.
    std::string item(1, '[');
    item.append(std::to_string(index));
    item.push_back(']');
    scope.fieldPath.push_back(std::move(item));
}

// Removes the last step whichever it is, so Field guards must end in the reverse of the order they
// were made in.
ReadScope::Field::~Field()
{
    scope.fieldPath.pop_back();
}

// Catches misspelt names, which would otherwise be ignored silently. It does not demand that any
// allowed key is present; callers test for required ones themselves.
void CheckObjectKeys(const Json& json, std::initializer_list<std::string_view> allowed,
                     std::string_view what, ReadScope& scope)
{
    if (!json.is_object())
    {
        scope.Expected(what, json);
    }
    for (const auto& item : json.items())
    {
        bool known = false;
        for (std::string_view name : allowed)
        {
            known = known || name == item.key();
        }
        if (!known)
        {
            scope.Fail("unknown field \"" + item.key() + "\"");
        }
    }
}

bool ReadBool(const Json& json, ReadScope& scope)
{
    if (!json.is_boolean())
    {
        scope.Expected("true or false", json);
    }
    return json.get<bool>();
}

double ReadNumber(const Json& json, ReadScope& scope)
{
    if (!json.is_number())
    {
        scope.Expected("a number", json);
    }
    return json.get<double>();
}

// Both bounds are inclusive. A value that fits none of the branches, or lies outside the range,
// reaches the error at the end.
long long ReadInteger(const Json& json, long long min, long long max, ReadScope& scope)
{
    const std::string range =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // nlohmann's is_number_integer is also true for unsigned values, so they are excluded here and
    // handled in the next branch. In parsed text this branch therefore sees the negative numbers.
    if (json.is_number_integer() && !json.is_number_unsigned())
    {
        const auto value = json.get<long long>();
        if (value >= min && value <= max)
        {
            return value;
        }
    }
    else if (json.is_number_unsigned())
    {
        // Compared as unsigned, so a value above the signed maximum is not wrapped by a
        // conversion. The signs of max and min are tested before their casts, since a negative
        // bound would turn into a huge unsigned one.
        const auto value = json.get<unsigned long long>();
        // nlohmann reads every non-negative whole number as unsigned, so the
        // lower bound is tested here too.
        if (max >= 0 && value <= static_cast<unsigned long long>(max) &&
            (min <= 0 || value >= static_cast<unsigned long long>(min)))
        {
            return static_cast<long long>(value);
        }
    }
    else if (json.is_number_float())
    {
        // 3.0 is a whole number; the range test in double keeps 1e30 out.
        const double value = json.get<double>();
        if (std::floor(value) == value && value >= static_cast<double>(min) &&
            value <= static_cast<double>(max))
        {
            return static_cast<long long>(value);
        }
    }
    scope.Expected(range, json);
}

unsigned long long ReadUnsigned(const Json& json, unsigned long long max, ReadScope& scope)
{
    const std::string range = "a whole number from 0 to " + std::to_string(max);
    // The second test admits non-negative values stored as signed, as in a Json built from an int
    // in code. Negative ones match neither branch and are reported.
    if (json.is_number_unsigned() || (json.is_number_integer() && json.get<long long>() >= 0))
    {
        const auto value = json.get<unsigned long long>();
        if (value <= max)
        {
            return value;
        }
    }
    else if (json.is_number_float())
    {
        const double value = json.get<double>();
        // The floor test turns away fractions such as 2.5, while 4.0 is accepted as 4.
        if (std::floor(value) == value && value >= 0.0 && value <= static_cast<double>(max))
        {
            return static_cast<unsigned long long>(value);
        }
    }
    scope.Expected(range, json);
}

std::string ReadString(const Json& json, ReadScope& scope)
{
    if (!json.is_string())
    {
        scope.Expected("a text", json);
    }
    return json.get<std::string>();
}

// Accepts three Euler angles, a four-number quaternion or {"euler": ...}, and returns a unit
// quaternion for the four-number form.
glm::quat ReadRotation(const Json& json, ReadScope& scope)
{
    const char* expected = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    if (json.is_array() && json.size() == 3)
    {
        glm::vec3 euler(0.0f);
        JsonTraits<glm::vec3>::Read(json, euler, scope);
        return FromEuler(euler);
    }
    if (json.is_array() && json.size() == 4)
    {
        glm::vec4 c(0.0f);
        for (std::size_t i = 0; i < 4; ++i)
        {
            c[static_cast<glm::length_t>(i)] = Component(json, i, scope);
        }
        // The data lists w last, but the glm constructor takes it first.
        const glm::quat q(c.w, c.x, c.y, c.z);
        const float length = glm::length(q);
        // Written as a negated comparison so that NaN is refused as well; the second test refuses
        // an infinite length. Both would spoil the division below.
        if (!(length > 1e-6f) || !std::isfinite(length))
        {
            scope.Fail("a rotation quaternion must not be zero");
        }
        // Authored quaternions need not be normalised: [0, 0, 0, 2] has length 2 and becomes [0,
        // 0, 0, 1].
        return q / length;
    }
    // The inner value may itself be an object, and missing axes stay 0, so {"euler": {"y": 90}}
    // means (0, 90, 0). No other key may stand beside "euler".
    if (json.is_object() && json.size() == 1 && json.contains("euler"))
    {
        ReadScope::Field field(scope, "euler");
        glm::vec3 euler(0.0f);
        JsonTraits<glm::vec3>::Read(json["euler"], euler, scope);
        return FromEuler(euler);
    }
    scope.Expected(expected, json);
}

void JsonTraits<glm::vec2>::Read(const Json& json, glm::vec2& out, ReadScope& scope)
{
    ReadVector(json, out, {"x", "y"}, "a list of 2 numbers", scope);
}

void JsonTraits<glm::vec3>::Read(const Json& json, glm::vec3& out, ReadScope& scope)
{
    ReadVector(json, out, {"x", "y", "z"}, "a list of 3 numbers", scope);
}

void JsonTraits<glm::vec4>::Read(const Json& json, glm::vec4& out, ReadScope& scope)
{
    const char* expected = "a colour [r, g, b, a] or a list of 4 numbers";
    // Three numbers are taken as an opaque colour, so [1, 0, 0] becomes (1, 0, 0, 1).
    if (json.is_array() && json.size() == 3)
    {
        glm::vec3 rgb(0.0f);
        JsonTraits<glm::vec3>::Read(json, rgb, scope);
        out = glm::vec4(rgb, 1.0f);
        return;
    }
    if (json.is_string())
    {
        if (!ReadHexColor(json.get_ref<const std::string&>(), out))
        {
            scope.Expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", json);
        }
        return;
    }
    // A single colour key selects the r, g, b, a names, and mixing in an x then fails as an
    // unknown field. Channels left out keep the value already in out.
    if (json.is_object() &&
        (json.contains("r") || json.contains("g") || json.contains("b") || json.contains("a")))
    {
        ReadVector(json, out, {"r", "g", "b", "a"}, expected, scope);
        return;
    }
    // Handles the list of four numbers and the x, y, z, w object, and reports whatever matched no
    // earlier form.
    ReadVector(json, out, {"x", "y", "z", "w"}, expected, scope);
}

// Takes a bare list of keys or an object with a "keys" list. An object without that list gives a
// default curve, not an error.
void JsonTraits<AnimationCurve>::Read(const Json& json, AnimationCurve& out, ReadScope& scope)
{
    const Json* keys = &json;
    // Optional because "keys" belongs on the path in the object form alone. Declared out here, it
    // outlives the if block and still covers the loop over the keys.
    std::optional<ReadScope::Field> keysField;
    if (json.is_object())
    {
        CheckObjectKeys(json, {"keys"}, "a curve {\"keys\": [...]}", scope);
        if (!json.contains("keys"))
        {
            out = AnimationCurve();
            return;
        }
        keysField.emplace(scope, "keys");
        keys = &json["keys"];
    }
    if (!keys->is_array())
    {
        scope.Expected("a list of curve keys", *keys);
    }
    std::vector<Keyframe> read;
    read.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i)
    {
        ReadScope::Field item(scope, i);
        read.push_back(ReadKey((*keys)[i], scope));
    }
    // Assigned once all keys are read, so a bad key leaves the previous curve in place.
    out = AnimationCurve(std::move(read));
}

// All three fields may be absent: the key lists then stay empty and the mode stays Blend. The
// result is gathered in locals and assigned at the end, so a fault leaves out unchanged.
void JsonTraits<Gradient>::Read(const Json& json, Gradient& out, ReadScope& scope)
{
    CheckObjectKeys(json, {"colorKeys", "alphaKeys", "mode"},
                    "a gradient {\"colorKeys\", \"alphaKeys\", \"mode\"}", scope);
    std::vector<ColorKey> colors;
    std::vector<AlphaKey> alphas;
    GradientMode mode = GradientMode::Blend;
    if (json.contains("colorKeys"))
    {
        ReadScope::Field field(scope, "colorKeys");
        const Json& list = json["colorKeys"];
        if (!list.is_array())
        {
            scope.Expected("a list of colour keys", list);
        }
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            ReadScope::Field item(scope, i);
            const char* expected = "a colour key {\"time\", \"color\"}";
            CheckObjectKeys(list[i], {"time", "color"}, expected, scope);
            // Within a key nothing is optional, unlike the lists themselves. The check also has to
            // come before ReadKeyTime, which indexes "time" directly.
            if (!list[i].contains("time") || !list[i].contains("color"))
            {
                scope.Expected(expected, list[i]);
            }
            ColorKey key;
            key.time = ReadKeyTime(list[i], scope);
            // Made after the time has been read, so a fault in the second key's colour is shown at
            // colorKeys[1].color.
            ReadScope::Field color(scope, "color");
            // Going through the vec4 reader allows hex text and the other colour forms here. Its
            // alpha is dropped, so "#FF000080" counts as plain red; opacity comes from the alpha
            // keys.
            glm::vec4 rgba(1.0f);
            JsonTraits<glm::vec4>::Read(list[i]["color"], rgba, scope);
            key.color = glm::vec3(rgba);
            colors.push_back(key);
        }
    }
    if (json.contains("alphaKeys"))
    {
        ReadScope::Field field(scope, "alphaKeys");
        const Json& list = json["alphaKeys"];
        if (!list.is_array())
        {
            scope.Expected("a list of alpha keys", list);
        }
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            ReadScope::Field item(scope, i);
            const char* expected = "an alpha key {\"time\", \"alpha\"}";
            CheckObjectKeys(list[i], {"time", "alpha"}, expected, scope);
            if (!list[i].contains("time") || !list[i].contains("alpha"))
            {
                scope.Expected(expected, list[i]);
            }
            AlphaKey key;
            key.time = ReadKeyTime(list[i], scope);
            ReadScope::Field alpha(scope, "alpha");
            key.alpha = static_cast<float>(ReadNumber(list[i]["alpha"], scope));
            alphas.push_back(key);
        }
    }
    if (json.contains("mode"))
    {
        ReadScope::Field field(scope, "mode");
        JsonTraits<GradientMode>::Read(json["mode"], mode, scope);
    }
    out = Gradient(std::move(colors), std::move(alphas), mode);
}

}  // namespace ks
