// Reading authored JSON values (scenes, templates, settings assets) into C++
// values, with one clear message for every fault.
//
// A ReadScope knows where the reader is: the file, the object path, the
// component or asset, and the field (nested fields and list items included).
// Every fault becomes one DataError whose text names all of them:
//
//     assets/scenes/Main.scene: object "Canvas/Coins": component CoinsRewardCollector:
//     field "speed": expected a number, got "fast"
//
//     ks::ReadScope scope("tuning.json");
//     ks::ReadScope::Field field(scope, "speed");
//     float speed = 0.0f;
//     ks::ReadJson(json["speed"], speed, scope);   // throws ks::DataError
//
// Readable types: bool, integers (range-checked against the C++ type),
// floats, std::string, enums that list their names (EnumNames below),
// glm::vec2/3/4 and ks::Color, glm::quat, AnimationCurve, Gradient,
// std::vector<T>, std::optional<T>, and every type described with Fields<T>
// (field.h). docs/scene-format.md shows the JSON form of each.
//
// An enum opts in with a function found next to it by argument-dependent
// lookup:
//
//     enum class Lane { Left, Right };
//     constexpr auto EnumNames(Lane) { return std::array{ks::EnumName<Lane>{"Left", Lane::Left},
//                                                        ks::EnumName<Lane>{"Right", Lane::Right}};
//                                                        }
#pragma once

#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/curve.h"
#include "platform/engine/gradient.h"

namespace ks
{

using Json = nlohmann::json;

// A fault in authored data. The text is the whole message, ready to show.
class DataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ReferenceReader;

class ReadScope
{
public:
    explicit ReadScope(std::string file);

    const std::string& File() const { return file; }
    // "file: object "A/B": component C: field "d"", as far as it is known.
    std::string Where() const;

    // Throws a DataError at the current place.
    [[noreturn]] void Fail(std::string_view problem) const;
    // "expected WHAT, got VALUE", the value shown as JSON (cut when long).
    [[noreturn]] void Expected(std::string_view what, const Json& got) const;

    // Scene loading hooks references in here (Ref<T> and asset fields);
    // null where references cannot be read (inside a settings asset, only
    // asset references are).
    ReferenceReader* references = nullptr;

    // The scoped parts of the place. Each restores the previous one when it
    // ends, so readers nest them freely.
    class Object
    {
    public:
        Object(ReadScope& scope, std::string path);
        ~Object();
        Object(const Object&) = delete;
        Object& operator=(const Object&) = delete;

    private:
        ReadScope& scope;
        std::string previous;
    };

    // What owns the fields being read: "component Policeman", "asset GameSettings".
    class Owner
    {
    public:
        Owner(ReadScope& scope, std::string label);
        ~Owner();
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;

    private:
        ReadScope& scope;
        std::string previous;
        std::vector<std::string> previousFields;
    };

    // A field name ("speed", nested as "PolicemanSettings.CatchTime") or a
    // list index ("keys[2]").
    class Field
    {
    public:
        Field(ReadScope& scope, std::string_view name);
        Field(ReadScope& scope, std::size_t index);
        ~Field();
        Field(const Field&) = delete;
        Field& operator=(const Field&) = delete;

    private:
        ReadScope& scope;
    };

private:
    std::string file;
    std::string objectPath;
    std::string owner;
    std::vector<std::string> fieldPath;
};

// The names of an enum's values, for EnumNames functions.
template <class E>
struct EnumName
{
    std::string_view name;
    E value;
};

// The gradient's blend mode reads as "Blend" or "Fixed".
constexpr auto EnumNames(GradientMode)
{
    return std::array{EnumName<GradientMode>{"Blend", GradientMode::Blend},
                      EnumName<GradientMode>{"Fixed", GradientMode::Fixed}};
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e)
{
    EnumNames(e);
};

// How a type is read. A type opts in by specialising this with
//     static void Read(const Json& json, T& out, ReadScope& scope);
template <class T, class Enable = void>
struct JsonTraits;

template <class T>
concept JsonReadable = requires(const Json& json, T& out, ReadScope& scope)
{
    JsonTraits<T>::Read(json, out, scope);
};

template <class T>
void ReadJson(const Json& json, T& out, ReadScope& scope)
{
    JsonTraits<T>::Read(json, out, scope);
}

// Fails at the scope when json is not an object or has a key outside allowed.
void CheckObjectKeys(const Json& json, std::initializer_list<std::string_view> allowed,
                     std::string_view what, ReadScope& scope);

// The plain readers behind the traits; usable on their own.
bool ReadBool(const Json& json, ReadScope& scope);
double ReadNumber(const Json& json, ReadScope& scope);
// A whole number within [min, max]; an integral float (3.0) counts.
long long ReadInteger(const Json& json, long long min, long long max, ReadScope& scope);
unsigned long long ReadUnsigned(const Json& json, unsigned long long max, ReadScope& scope);
std::string ReadString(const Json& json, ReadScope& scope);
// A quaternion from Euler degrees [x, y, z] (applied Z, then X, then Y), an
// object {"euler": [x, y, z]}, or the components [x, y, z, w].
glm::quat ReadRotation(const Json& json, ReadScope& scope);

template <>
struct JsonTraits<bool>
{
    static void Read(const Json& json, bool& out, ReadScope& scope) { out = ReadBool(json, scope); }
};

template <class T>
struct JsonTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static void Read(const Json& json, T& out, ReadScope& scope);
};

template <class T>
struct JsonTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static void Read(const Json& json, T& out, ReadScope& scope)
    {
        out = static_cast<T>(ReadNumber(json, scope));
    }
};

template <>
struct JsonTraits<std::string>
{
    static void Read(const Json& json, std::string& out, ReadScope& scope)
    {
        out = ReadString(json, scope);
    }
};

template <NamedEnum E>
struct JsonTraits<E>
{
    static void Read(const Json& json, E& out, ReadScope& scope);
};

// [x, y] or {"x": .., "y": ..}; object keys left out keep their value.
template <>
struct JsonTraits<glm::vec2>
{
    static void Read(const Json& json, glm::vec2& out, ReadScope& scope);
};

template <>
struct JsonTraits<glm::vec3>
{
    static void Read(const Json& json, glm::vec3& out, ReadScope& scope);
};

// Also ks::Color: [r, g, b, a], [r, g, b] (opaque), {"r": .., "a": ..},
// {"x": .., "w": ..}, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct JsonTraits<glm::vec4>
{
    static void Read(const Json& json, glm::vec4& out, ReadScope& scope);
};

template <>
struct JsonTraits<glm::quat>
{
    static void Read(const Json& json, glm::quat& out, ReadScope& scope)
    {
        out = ReadRotation(json, scope);
    }
};

// [key, ...] or {"keys": [key, ...]}; a key is {"time", "value",
// "inTangent", "outTangent"} (tangents 0 when left out; "inf" for a step)
// or [time, value] / [time, value, inTangent, outTangent].
template <>
struct JsonTraits<AnimationCurve>
{
    static void Read(const Json& json, AnimationCurve& out, ReadScope& scope);
};

// {"colorKeys": [{"time", "color"}], "alphaKeys": [{"time", "alpha"}],
//  "mode": "Blend" | "Fixed"}.
template <>
struct JsonTraits<Gradient>
{
    static void Read(const Json& json, Gradient& out, ReadScope& scope);
};

template <JsonReadable T>
struct JsonTraits<std::vector<T>>
{
    static void Read(const Json& json, std::vector<T>& out, ReadScope& scope);
};

// null (or a field left out) is empty.
template <JsonReadable T>
struct JsonTraits<std::optional<T>>
{
    static void Read(const Json& json, std::optional<T>& out, ReadScope& scope);
};

// Template definitions.

template <class T>
void JsonTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::Read(
    const Json& json, T& out, ReadScope& scope)
{
    if constexpr (std::is_signed_v<T>)
    {
        out = static_cast<T>(
            ReadInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), scope));
    }
    else
    {
        out = static_cast<T>(ReadUnsigned(json, std::numeric_limits<T>::max(), scope));
    }
}

template <NamedEnum E>
void JsonTraits<E>::Read(const Json& json, E& out, ReadScope& scope)
{
    const auto names = EnumNames(E{});
    if (json.is_string())
    {
        const auto& text = json.get_ref<const std::string&>();
        for (const auto& entry : names)
        {
            if (entry.name == text)
            {
                out = entry.value;
                return;
            }
        }
    }
    std::string choices = "one of ";
    bool first = true;
    for (const auto& entry : names)
    {
        choices += first ? "\"" : ", \"";
        choices += entry.name;
        choices += '"';
        first = false;
    }
    scope.Expected(choices, json);
}

template <JsonReadable T>
void JsonTraits<std::vector<T>>::Read(const Json& json, std::vector<T>& out, ReadScope& scope)
{
    if (!json.is_array())
    {
        scope.Expected("a list", json);
    }
    std::vector<T> items(json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        ReadScope::Field item(scope, i);
        ReadJson(json[i], items[i], scope);
    }
    out = std::move(items);
}

template <JsonReadable T>
void JsonTraits<std::optional<T>>::Read(const Json& json, std::optional<T>& out, ReadScope& scope)
{
    if (json.is_null())
    {
        out.reset();
        return;
    }
    T value{};
    ReadJson(json, value, scope);
    out = std::move(value);
}

}  // namespace ks
