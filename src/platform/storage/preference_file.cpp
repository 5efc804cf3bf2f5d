/*
 * Converts between preference values in memory and their JSON text. Reading goes through checks on
 * the whole document first, depth, syntax, version and shape, and the first to fail sets the fault
 * and returns with no values. After that each entry is judged alone, so one bad value costs only
 * itself. Writing builds the same shape, which the reader accepts back.
 */
#include "platform/storage/preference_file.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/json_depth.h"

namespace ks
{
namespace
{
constexpr int FORMAT_VERSION = 1;

// Expects a JSON integer; the caller checks that first.
bool FitsInt32(const nlohmann::json& value)
{
    // Unsigned values are compared unsigned: 18446744073709551615 read as a signed 64-bit number
    // would become -1 and pass the range test below.
    if (value.is_number_unsigned())
    {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    const std::int64_t number = value.get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() &&
           number <= std::numeric_limits<std::int32_t>::max();
}
// A skipped value as the message shows it: short, since a file can hold
// anything.
std::string Shown(const nlohmann::json& value)
{
    constexpr std::size_t MAX_SHOWN = 40;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > MAX_SHOWN)
    {
        text.resize(MAX_SHOWN);
        text += "...";
    }
    return text;
}
}  // namespace

ParsedPreferences ParsePreferences(std::string_view text)
{
    ParsedPreferences parsed;
    // Runs before the parser, so text nested too deeply is never handed to it.
    if (std::string tooDeep = JsonDepthFault(text); !tooDeep.empty())
    {
        parsed.fault = std::move(tooDeep);
        return parsed;
    }
    // With exceptions off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
    {
        parsed.fault = "not valid JSON";
        return parsed;
    }
    if (!document.is_object())
    {
        parsed.fault = "not a JSON object";
        return parsed;
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer())
    {
        parsed.fault = "field \"version\" is missing or not an integer";
        return parsed;
    }
    if (version->get<std::int64_t>() != FORMAT_VERSION)
    {
        parsed.fault = "field \"version\" is " + version->dump() + ", only " +
                       std::to_string(FORMAT_VERSION) + " is known";
        return parsed;
    }
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object())
    {
        parsed.fault = "field \"values\" is missing or not an object";
        return parsed;
    }
    for (const auto& [key, value] : values->items())
    {
        // 2147483647 is kept; 2147483648, 1.0 and true are skipped and reported.
        if (value.is_number_integer() && FitsInt32(value))
        {
            parsed.values.emplace(key, value.get<std::int32_t>());
        }
        else if (value.is_string())
        {
            parsed.values.emplace(key, value.get<std::string>());
        }
        else
        {
            parsed.skipped.push_back("key \"" + key + "\" holds " + Shown(value) +
                                     ", neither a 32-bit integer nor a text");
        }
    }
    return parsed;
}

std::string SerializePreferences(const PreferenceValues& values)
{
    // Starts as an object, not null: with no preferences a null would be written, and
    // ParsePreferences would refuse the file because "values" is not an object.
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values)
    {
        if (const auto* number = std::get_if<std::int32_t>(&value))
        {
            entries[key] = *number;
        }
        else
        {
            entries[key] = std::get<std::string>(value);
        }
    }
    const nlohmann::json document = {{"version", FORMAT_VERSION}, {"values", std::move(entries)}};
    std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    return text;
}

}  // namespace ks
