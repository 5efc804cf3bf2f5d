// Fields<T>: the description of a type's data, written once next to the type
// and used for everything generic about it: reading it from JSON (scenes,
// templates, settings assets), copying it when a template or object is
// instantiated, and calling its operations from event lists.
//
// A type is described by a Describe function found next to it (by
// argument-dependent lookup), binding each field by the name the game uses:
//
//     struct PolicemanSettings
//     {
//         float CatchTime = 2.0f;
//         float AngrySpeed = 1.0f;
//     };
//     inline void Describe(ks::Fields<PolicemanSettings>& f)
//     {
//         f.Field("CatchTime", &PolicemanSettings::CatchTime, {.min = 0.0});
//         f.Field("AngrySpeed", &PolicemanSettings::AngrySpeed);
//     }
//
// A described type reads from a JSON object whose keys are its field names;
// a key that names no field is a fault, a field left out keeps the value the
// type gives it on construction. Components describe themselves the same way
// and add Operation(...) for what event lists may call; a derived type takes
// its base's description with Inherit<Base>().
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/json_value.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace ks
{

// Maps what a copy refers to: inside an instantiated hierarchy every
// reference to an original object or component becomes one to its copy;
// references to anything outside stay as they are.
class CopyScope
{
public:
    virtual ~CopyScope() = default;
    // The copy of original, or original itself when it was not copied.
    virtual Trackable* Remap(Trackable* original) const { return original; }
};

// How a field's value is copied; plain assignment unless a type needs
// remapping (references) or holds such types (lists, optionals).
template <class T, class Enable = void>
struct CopyTraits
{
    static void Copy(const T& from, T& to, const CopyScope&) { to = from; }
};

template <class T>
struct CopyTraits<std::vector<T>>
{
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyScope& scope);
};

template <class T>
struct CopyTraits<std::optional<T>>
{
    static void Copy(const std::optional<T>& from, std::optional<T>& to, const CopyScope& scope);
};

// How a scene or template reader resolves the paths of reference fields
// (Ref<T>) while it reads the file: "Canvas/Coins" is the object Coins under
// the root object Canvas of the same file. The reader sets it on the scope.
class ReferenceReader
{
public:
    virtual ~ReferenceReader() = default;
    // The object at path; fails at the scope when the file has none there.
    virtual SceneObject& ResolveObject(std::string_view path, ReadScope& scope) = 0;
};

// The object a reference field names by its path, or null for a null value.
// Fails at the scope for anything but a path, outside scenes and templates,
// or where the file has no such object. Ref<T> reads through it, and so do
// the game's own reference types, so every reference is authored and
// checked alike.
SceneObject* ReadObjectReference(const Json& json, ReadScope& scope);

// The registered name of a component type ("Policeman"), or a plain
// description when it has none (an interface such as a hideable).
std::string ComponentTypeName(std::type_index type);

// A reference is authored as the path of an object in the same file, or
// null. A Ref<SceneObject> takes the object, a Ref<Transform> its transform,
// any other Ref<T> the first component of type T on it.
template <class T>
struct JsonTraits<Ref<T>>
{
    static void Read(const Json& json, Ref<T>& out, ReadScope& scope);
};

// Inside an instantiated copy references are remapped to the copies.
template <class T>
struct CopyTraits<Ref<T>>
{
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyScope& scope);
};

// Limits a numeric field's value; both ends are inclusive.
struct FieldLimits
{
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

// "must be from 0 to 1", "must be at least 0", "must be at most 90".
std::string DescribeLimits(const FieldLimits& limits);

struct FieldInfo
{
    std::string name;
    // object points at an instance of the described type.
    std::function<void(void* object, const Json& json, ReadScope& scope)> read;
    std::function<void(const void* from, void* to, const CopyScope& scope)> copy;
};

// Something an event list may call: an operation taking nothing or one
// argument, which is read from the event entry when the scene loads.
struct OperationInfo
{
    std::string name;
    // Reads the argument (null when the entry has none) and returns the call.
    std::function<std::function<void(void* object)>(const Json& argument, ReadScope& scope)> bind;
};

class TypeDescription
{
public:
    const std::vector<FieldInfo>& FieldList() const { return fields; }
    const std::vector<OperationInfo>& Operations() const { return operations; }
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;

    // Reads every key of a JSON object into the named fields of object.
    void Read(void* object, const Json& json, ReadScope& scope) const;
    // Copies every described field of from into to.
    void Copy(const void* from, void* to, const CopyScope& scope) const;

private:
    template <class T>
    friend class Fields;

    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
};

template <class T>
class Fields
{
public:
    explicit Fields(TypeDescription& target) : description(target) {}

    template <class M>
    Fields& Field(std::string name, M T::*member, FieldLimits limits = {});

    Fields& Operation(std::string name, void (T::*operation)());
    template <class A>
    Fields& Operation(std::string name, void (T::*operation)(A));

    // Adds the fields and operations of a described base class.
    template <class Base>
    Fields& Inherit();

private:
    TypeDescription& description;
};

template <class T>
concept Described = std::is_class_v<T> && requires(Fields<T>& fields)
{
    Describe(fields);
};

// The description of T, built from its Describe function on first use.
template <Described T>
const TypeDescription& DescriptionOf();

template <Described T>
struct JsonTraits<T>
{
    static void Read(const Json& json, T& out, ReadScope& scope)
    {
        DescriptionOf<T>().Read(&out, json, scope);
    }
};

template <Described T>
struct CopyTraits<T>
{
    static void Copy(const T& from, T& to, const CopyScope& scope)
    {
        DescriptionOf<T>().Copy(&from, &to, scope);
    }
};

// Template definitions.

template <class T>
void JsonTraits<Ref<T>>::Read(const Json& json, Ref<T>& out, ReadScope& scope)
{
    SceneObject* found = ReadObjectReference(json, scope);
    if (found == nullptr)
    {
        out = Ref<T>();
        return;
    }
    SceneObject& object = *found;
    if constexpr (std::is_same_v<T, SceneObject>)
    {
        out = Ref<T>(&object);
    }
    else if constexpr (std::is_same_v<T, Transform>)
    {
        out = Ref<T>(&object.GetTransform());
    }
    else
    {
        T* component = object.GetComponent<T>();
        if (component == nullptr)
        {
            scope.Fail("object \"" + json.get_ref<const std::string&>() + "\" has no " +
                       ComponentTypeName(typeid(T)));
        }
        out = Ref<T>(component);
    }
}

template <class T>
void CopyTraits<Ref<T>>::Copy(const Ref<T>& from, Ref<T>& to, const CopyScope& scope)
{
    T* original = from.Get();
    to = original == nullptr ? Ref<T>() : Ref<T>(dynamic_cast<T*>(scope.Remap(original)));
}

template <class T>
void CopyTraits<std::vector<T>>::Copy(const std::vector<T>& from, std::vector<T>& to,
                                      const CopyScope& scope)
{
    std::vector<T> copy(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
    {
        CopyTraits<T>::Copy(from[i], copy[i], scope);
    }
    to = std::move(copy);
}

template <class T>
void CopyTraits<std::optional<T>>::Copy(const std::optional<T>& from, std::optional<T>& to,
                                        const CopyScope& scope)
{
    if (!from)
    {
        to.reset();
        return;
    }
    T copy{};
    CopyTraits<T>::Copy(*from, copy, scope);
    to = std::move(copy);
}

template <class T>
template <class M>
Fields<T>& Fields<T>::Field(std::string name, M T::*member, FieldLimits limits)
{
    static_assert(JsonReadable<M>, "this field's type has no JsonTraits");
    const bool limited = limits.min > -std::numeric_limits<double>::infinity() ||
                         limits.max < std::numeric_limits<double>::infinity();
    if constexpr (!std::is_arithmetic_v<M>)
    {
        // Only numbers have limits; a limit on anything else is a slip in
        // the description, not in the data.
        if (limited)
        {
            throw std::logic_error("field \"" + name + "\": limits apply to numbers only");
        }
    }
    FieldInfo info;
    info.name = std::move(name);
    info.read = [member, limits, limited](void* object, const Json& json, ReadScope& scope)
    {
        M& value = static_cast<T*>(object)->*member;
        M read = value;
        ReadJson(json, read, scope);
        if constexpr (std::is_arithmetic_v<M>)
        {
            const auto number = static_cast<double>(read);
            if (limited && !(number >= limits.min && number <= limits.max))
            {
                // The value as authored: a float read back would show
                // -0.35 as -0.3499999940395355.
                scope.Fail(DescribeLimits(limits) + ", got " + json.dump());
            }
        }
        else
        {
            (void)limits;  // only numbers have limits (checked above)
            (void)limited;
        }
        value = std::move(read);
    };
    info.copy = [member](const void* from, void* to, const CopyScope& scope) {
        CopyTraits<M>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member,
                            scope);
    };
    description.fields.push_back(std::move(info));
    return *this;
}

template <class T>
Fields<T>& Fields<T>::Operation(std::string name, void (T::*operation)())
{
    OperationInfo info;
    info.name = std::move(name);
    info.bind = [operation](const Json& argument, ReadScope& scope) -> std::function<void(void*)>
    {
        if (!argument.is_null())
        {
            scope.Fail("this operation takes no argument, got " + argument.dump());
        }
        return [operation](void* object) { (static_cast<T*>(object)->*operation)(); };
    };
    description.operations.push_back(std::move(info));
    return *this;
}

template <class T>
template <class A>
Fields<T>& Fields<T>::Operation(std::string name, void (T::*operation)(A))
{
    using Value = std::remove_cvref_t<A>;
    static_assert(JsonReadable<Value>, "this operation's argument type has no JsonTraits");
    OperationInfo info;
    info.name = std::move(name);
    info.bind = [operation](const Json& argument, ReadScope& scope) -> std::function<void(void*)>
    {
        Value value{};
        ReadJson(argument, value, scope);
        return [operation, value](void* object) { (static_cast<T*>(object)->*operation)(value); };
    };
    description.operations.push_back(std::move(info));
    return *this;
}

template <class T>
template <class Base>
Fields<T>& Fields<T>::Inherit()
{
    static_assert(std::is_base_of_v<Base, T>);
    const TypeDescription& base = DescriptionOf<Base>();
    // The base's accessors expect a Base*; a T* is adjusted to it first, which
    // matters once multiple inheritance moves the base within the object.
    for (const FieldInfo& field : base.FieldList())
    {
        FieldInfo info;
        info.name = field.name;
        info.read = [read = field.read](void* object, const Json& json, ReadScope& scope)
        { read(static_cast<Base*>(static_cast<T*>(object)), json, scope); };
        info.copy = [copy = field.copy](const void* from, void* to, const CopyScope& scope)
        {
            copy(static_cast<const Base*>(static_cast<const T*>(from)),
                 static_cast<Base*>(static_cast<T*>(to)), scope);
        };
        description.fields.push_back(std::move(info));
    }
    for (const OperationInfo& operation : base.Operations())
    {
        OperationInfo info;
        info.name = operation.name;
        info.bind = [bind = operation.bind](const Json& argument,
                                            ReadScope& scope) -> std::function<void(void*)>
        {
            auto call = bind(argument, scope);
            return [call](void* object) { call(static_cast<Base*>(static_cast<T*>(object))); };
        };
        description.operations.push_back(std::move(info));
    }
    return *this;
}

template <Described T>
const TypeDescription& DescriptionOf()
{
    static const TypeDescription description = []
    {
        TypeDescription built;
        Fields<T> fields(built);
        Describe(fields);
        return built;
    }();
    return description;
}

}  // namespace ks
