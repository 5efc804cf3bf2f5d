/*
 * Keeps 32 name slots, one per layer, and translates between names, indices and bit masks. Load
 * and Parse differ only in how they obtain a JSON document; both pass it to FromJson, which checks
 * the entries into a local table and copies that over names only after the last one passes. An
 * empty string marks a slot without a name, and the duplicate checks and lookups rely on that.
 * Mask and GetMask both resolve names through IndexOf and differ in how they treat an unknown one.
 */
#include "platform/physics/layers.h"

#include <nlohmann/json.hpp>

#include "platform/debug_log.h"
#include "platform/engine/json_depth.h"
#include "platform/engine/json_file.h"

namespace ks
{

PhysicsLayers::PhysicsLayers()
{
    // The other slots stay empty, meaning unnamed. FromJson does not add this name, so a loaded
    // table without an entry for index 0 leaves layer 0 unnamed.
    names[0] = "Default";
}

bool PhysicsLayers::Load(const std::filesystem::path& file, std::string_view shownAs,
                         std::string& error)
{
    const std::optional<Json> root = ReadJsonFile(file, shownAs, error);
    return root && FromJson(*root, shownAs, error);
}

bool PhysicsLayers::Parse(std::string_view text, std::string_view fileName, std::string& error)
{
    std::string where(fileName);
    // Runs on the raw text before the parser sees it; an empty answer lets parsing go on.
    if (const std::string tooDeep = JsonDepthFault(text); !tooDeep.empty())
    {
        error = where + ": not valid JSON: " + tooDeep;
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded())
    {
        error = where + ": not valid JSON";
        return false;
    }
    return FromJson(root, fileName, error);
}

bool PhysicsLayers::FromJson(const nlohmann::json& root, std::string_view fileName,
                             std::string& error)
{
    const std::string where(fileName);
    // The order of the tests matters: operator[] on a const JSON object requires the key to exist,
    // so contains must come first. The entry checks below follow the same pattern.
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_array())
    {
        error = where + ": layers: expected an array of {\"index\", \"name\"}";
        return false;
    }
    std::array<std::string, MAX_LAYERS> table;
    const nlohmann::json& layers = root.at("layers");
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        std::string field = where + ": layers[" + std::to_string(i) + "]";
        const nlohmann::json& entry = layers[i];
        if (!entry.is_object())
        {
            error = field + ": expected an object with \"index\" and \"name\"";
            return false;
        }
        // A number written as 3.0 is a float to the library and is refused here, while -1 or 32
        // passes and gets the range message further down.
        if (!entry.contains("index") || !entry["index"].is_number_integer())
        {
            error = field + ".index: expected an integer 0..31";
            return false;
        }
        if (!entry.contains("name") || !entry["name"].is_string())
        {
            error = field + ".name: expected a text";
            return false;
        }
        auto index = entry["index"].get<long long>();
        std::string name = entry["name"].get<std::string>();
        if (index < 0 || index >= MAX_LAYERS)
        {
            error = field + ".index: " + std::to_string(index) + " is outside 0..31";
            return false;
        }
        // An empty name would leave its slot looking free to the duplicate check below.
        if (name.empty())
        {
            error = field + ".name: must not be empty";
            return false;
        }
        auto slot = static_cast<std::size_t>(index);
        if (!table[slot].empty())
        {
            error = field + ".index: layer " + std::to_string(index) + " is already \"" +
                    table[slot] + "\"";
            return false;
        }
        // Unset slots are empty and name is not, so only accepted entries can match. With
        // "Default" at index 0 and again at index 3, the second entry fails as layers[1].name.
        for (const std::string& other : table)
        {
            if (other == name)
            {
                error = field + ".name: \"" + name + "\" is named twice";
                return false;
            }
        }
        table[slot] = name;
    }
    names = table;
    return true;
}

int PhysicsLayers::IndexOf(std::string_view name) const
{
    for (int i = 0; i < MAX_LAYERS; ++i)
    {
        // Without the empty test, an empty name would match the first unnamed slot, index 1 in a
        // table that holds only "Default".
        if (!name.empty() && names[static_cast<std::size_t>(i)] == name)
        {
            return i;
        }
    }
    return -1;
}

std::string_view PhysicsLayers::NameOf(int index) const
{
    if (index < 0 || index >= MAX_LAYERS)
    {
        return {};
    }
    return names[static_cast<std::size_t>(index)];
}

bool PhysicsLayers::Mask(std::span<const std::string> layerNames, LayerMask& mask,
                         std::string& error) const
{
    LayerMask result = NO_LAYERS;
    for (const std::string& name : layerNames)
    {
        int index = IndexOf(name);
        if (index < 0)
        {
            error = "unknown physics layer \"" + name + "\"";
            return false;
        }
        // With "Default" on 0 and "Ground" on 3 the bits are 1 and 8, so the mask is 9. Repeated
        // names change nothing, and an empty list succeeds with NO_LAYERS.
        result |= LayerBit(index);
    }
    mask = result;
    return true;
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> layerNames) const
{
    LayerMask result = NO_LAYERS;
    for (std::string_view name : layerNames)
    {
        int index = IndexOf(name);
        if (index < 0)
        {
            Debug::LogError("unknown physics layer \"" + std::string(name) + "\"");
            continue;
        }
        result |= LayerBit(index);
    }
    return result;
}

}  // namespace ks
