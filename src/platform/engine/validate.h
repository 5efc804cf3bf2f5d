// The validator: loads every settings asset, template and scene of an assets
// directory and reports every fault found, one message each, instead of
// stopping at the first. `kickstand --validate` runs it on the game's data.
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
