// The on-disk form of the preference store's values: a JSON object with a
// format version and the values by key, keys sorted, each value either a
// JSON integer (a 32-bit signed integer) or a JSON string (a text).
//
//     {
//       "values": {
//         "Coins": 120,
//         "CurrentSkin": "red"
//       },
//       "version": 1
//     }
//
// The preference store reads it once at open and writes it from its writer
// thread; these functions hold no state and may run on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ks
{

using PreferenceValue = std::variant<std::int32_t, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

struct ParsedPreferences
{
    PreferenceValues values;
    // Set when the text as a whole is not a preferences file (not JSON, not
    // the expected shape, an unknown version); values is then empty.
    std::string fault;
    // Entries that were skipped while the rest was kept, one text each,
    // naming the key and what is wrong with its value.
    std::vector<std::string> skipped;
};

ParsedPreferences ParsePreferences(std::string_view text);

// Texts are written as UTF-8; a byte sequence that is not valid UTF-8 is
// replaced by U+FFFD rather than failing the whole write.
std::string SerializePreferences(const PreferenceValues& values);

}  // namespace ks
