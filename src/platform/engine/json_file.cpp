/*
 * Loads a whole file into memory and parses it as JSON, turning a file that does not open or parse
 * into a message and an empty result instead of an exception.
 */
#include "platform/engine/json_file.h"

#include <fstream>
#include <sstream>

namespace ks
{

std::string ParseErrorText(const std::exception& error)
{
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> the part
    // after the bracket, which is what an author can act on.
    std::string text = error.what();
    // Text without a bracketed prefix passes through unchanged; otherwise the bracket and the
    // space after it go too, hence end + 2.
    if (!text.empty() && text[0] == '[')
    {
        const auto end = text.find("] ");
        if (end != std::string::npos)
        {
            text.erase(0, end + 2);
        }
    }
    return text;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path, std::string_view shownAs,
                                 std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = std::string(shownAs) + ": no such file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
    {
        error = std::string(shownAs) + ": cannot be read";
        return std::nullopt;
    }
    // An empty file gets this far as empty text and is reported as not parsing.
    try
    {
        return Json::parse(text.str());
    }
    catch (const Json::exception& parseError)
    {
        error = std::string(shownAs) + ": does not parse: " + ParseErrorText(parseError);
        return std::nullopt;
    }
}

}  // namespace ks
