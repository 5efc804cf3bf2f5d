// Reading an authored JSON file whole, with the faults every loader reports
// the same way: a missing file names its path, a file that does not parse
// names the line and column.
//
//     std::string error;
//     std::optional<ks::Json> json = ks::ReadJsonFile(path, "assets/scenes/Main.scene", error);
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/json_value.h"

namespace ks
{

// shownAs is how messages name the file (a path relative to the assets
// directory's parent reads best). On failure returns nothing and sets error.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path, std::string_view shownAs,
                                 std::string& error);

// A JSON parser's message without its library prefix.
std::string ParseErrorText(const std::exception& error);

}  // namespace ks
