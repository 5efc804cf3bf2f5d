// Physics layers: the named table of up to 32 layers that every collider sits
// on, and the masks that queries filter by.
//
// The game's table is authored in assets/resources/physics_layers.json:
//
//     {"layers": [{"index": 0, "name": "Default"}, {"index": 3, "name": "Ground"}]}
//
// Loading either replaces the whole table or fails with one message naming
// the file and the field, leaving the table as it was.
//
//     ks::PhysicsLayers layers;
//     std::string error;
//     if (!layers.Load(path, "assets/resources/physics_layers.json", error)) { ks::Debug::LogError(error); }
//     ks::LayerMask ground = layers.GetMask({"Ground"});
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace ks
{

// Bit i set: layer i is included.
using LayerMask = std::uint32_t;
inline constexpr LayerMask ALL_LAYERS = 0xffffffffu;
inline constexpr LayerMask NO_LAYERS = 0u;

constexpr LayerMask LayerBit(int layer)
{
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : NO_LAYERS;
}

class PhysicsLayers
{
public:
    static constexpr int MAX_LAYERS = 32;

    // A table with only "Default" on layer 0.
    PhysicsLayers();

    // Reads the table from file; shownAs names it in messages
    // ("assets/resources/physics_layers.json"). On failure the table is
    // left as it was and error says why.
    bool Load(const std::filesystem::path& file, std::string_view shownAs, std::string& error);
    // fileName names the source in messages.
    bool Parse(std::string_view text, std::string_view fileName, std::string& error);

    // -1 for a name not in the table.
    int IndexOf(std::string_view name) const;
    // Empty for an unnamed or out-of-range index.
    std::string_view NameOf(int index) const;

    // The mask of the named layers. An unknown name fails with a message
    // naming it; mask is then left unchanged.
    bool Mask(std::span<const std::string> names, LayerMask& mask, std::string& error) const;
    // The same for names written in code; an unknown name is logged as an
    // error and left out of the mask.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

private:
    bool FromJson(const nlohmann::json& root, std::string_view fileName, std::string& error);

    std::array<std::string, MAX_LAYERS> names;
};

}  // namespace ks
