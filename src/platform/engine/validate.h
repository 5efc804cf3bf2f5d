// The validator: loads every settings asset, template, scene, animation clip
// and controller of an assets directory and its physics layer table, checks
// the clips and controllers that animators and clip players name, and
// reports every fault found, one message each, instead of stopping at the
// first. `kickstand --validate` runs it on the game's data, with the game's
// own checks (which files it must have, what the catalogue names) after it.
//
//     for (const std::string& fault : ks::ValidateAssets(KICKSTAND_ASSETS_DIR))
//     {
//         std::fputs((fault + "\n").c_str(), stderr);
//     }
//
// It builds scenes and templates in an engine of its own, with their
// lifecycle held back, so no component of the game runs; then it discards
// them. The resource store is left pointing at root.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ks
{

std::vector<std::string> ValidateAssets(const std::filesystem::path& root);

}  // namespace ks
