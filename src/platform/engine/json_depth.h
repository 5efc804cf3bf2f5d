// The one nesting limit of every JSON text the game reads (scenes, templates,
// settings assets, clips, controllers, the layer table, the preferences).
//
// A parsed value is walked recursively later (to show it in a message, to
// build the objects of a scene), so a text nested thousands of levels deep
// would exhaust the stack. Readers check the text first:
//
//     if (const std::string fault = ks::JsonDepthFault(text); !fault.empty())
//     {
//         error = shown + ": does not parse: " + fault;
//     }
//
// The shipped data nests about 15 levels; the limit leaves ample room.
#pragma once

#include <string>
#include <string_view>

namespace ks
{

inline constexpr int MAX_JSON_DEPTH = 256;

// Empty when no array or object in text nests deeper than MAX_JSON_DEPTH;
// else "nested deeper than 256 levels at line L, column C", the place of the
// first bracket past the limit. Brackets inside strings do not count; the
// text need not be valid JSON otherwise (the parser reports that).
std::string JsonDepthFault(std::string_view text);

}  // namespace ks
