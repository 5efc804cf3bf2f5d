/*
 * Reads and copies a described type by walking its list of fields, and words the messages for
 * values outside their limits. Reading is driven by the keys in the JSON, copying by the described
 * fields. Names are searched in the order they were registered, so the first of two equal names
 * wins.
 */
#include "platform/engine/field.h"

#include <cmath>

namespace ks
{

namespace
{

std::string ShowLimit(double value)
{
    // Limits are mostly whole numbers; show 0 rather than 0.0.
    if (std::floor(value) == value && std::fabs(value) < 1e15)
    {
        // The size check keeps the cast within long long and sends infinity to the JSON path: 90.0
        // shows as 90, 0.5 as 0.5.
        return std::to_string(static_cast<long long>(value));
    }
    return Json(value).dump();
}

}  // namespace

SceneObject* ReadObjectReference(const Json& json, ReadScope& scope)
{
    // Tested first, so null is accepted even where no references can be resolved.
    if (json.is_null())
    {
        return nullptr;
    }
    if (!json.is_string())
    {
        scope.Expected("the path of an object in this file", json);
    }
    if (scope.references == nullptr)
    {
        scope.Fail("refers to a scene object, which only scenes and templates can");
    }
    return &scope.references->ResolveObject(json.get_ref<const std::string&>(), scope);
}

// Expects at least one finite end: a minimum of 0 alone gives "must be at least 0".
std::string DescribeLimits(const FieldLimits& limits)
{
    const bool low = std::isfinite(limits.min);
    const bool high = std::isfinite(limits.max);
    if (low && high)
    {
        return "must be from " + ShowLimit(limits.min) + " to " + ShowLimit(limits.max);
    }
    return low ? "must be at least " + ShowLimit(limits.min)
               : "must be at most " + ShowLimit(limits.max);
}

const FieldInfo* TypeDescription::FindField(std::string_view name) const
{
    for (const FieldInfo& field : fields)
    {
        if (field.name == name)
        {
            return &field;
        }
    }
    return nullptr;
}

const OperationInfo* TypeDescription::FindOperation(std::string_view name) const
{
    for (const OperationInfo& operation : operations)
    {
        if (operation.name == name)
        {
            return &operation;
        }
    }
    return nullptr;
}

void TypeDescription::Read(void* object, const Json& json, ReadScope& scope) const
{
    if (!json.is_object())
    {
        scope.Expected("an object of fields", json);
    }
    for (const auto& item : json.items())
    {
        const FieldInfo* field = FindField(item.key());
        if (field == nullptr)
        {
            scope.Fail("unknown field \"" + item.key() + "\"");
        }
        ReadScope::Field at(scope, item.key());
        // Writes straight into object, so the keys handled before a failing one have already taken
        // effect.
        field->read(object, item.value(), scope);
    }
}

void TypeDescription::Copy(const void* from, void* to, const CopyScope& scope) const
{
    // Both pointers must point at the described type itself, as the accessors cast them back
    // unchecked. Members without a description are left untouched.
    for (const FieldInfo& field : fields)
    {
        field.copy(from, to, scope);
    }
}

}  // namespace ks
