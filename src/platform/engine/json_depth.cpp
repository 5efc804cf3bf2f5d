/*
 * Scans JSON text once, without recursion or parsing, and reports the first bracket that nests too
 * deep along with its line and column.
 */
#include "platform/engine/json_depth.h"

namespace ks
{

std::string JsonDepthFault(std::string_view text)
{
    int depth = 0;
    int line = 1;
    int column = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        // Columns count bytes from 1; a newline resets to 0 so that the next character becomes
        // column 1.
        ++column;
        if (c == '\n')
        {
            ++line;
            column = 0;
        }
        if (inString)
        {
            // One flag is enough: in \\" the second backslash is consumed as escaped, so the quote
            // after it ends the string.
            if (escaped)
            {
                escaped = false;
            }
            else if (c == '\\')
            {
                escaped = true;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        switch (c)
        {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Level 256 passes and the 257th open bracket is reported.
                if (++depth > MAX_JSON_DEPTH)
                {
                    return "nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
                           " levels at line " + std::to_string(line) + ", column " +
                           std::to_string(column);
                }
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return {};
}

}  // namespace ks
