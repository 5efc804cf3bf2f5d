#include "platform/engine/json_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/json_depth.h"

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
    // Only a regular file is opened: reading a FIFO or a device would block
    // or never end.
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(path, statusError);
    if (!std::filesystem::exists(status))
    {
        error = std::string(shownAs) + ": no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status))
    {
        error = std::string(shownAs) + ": not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = std::string(shownAs) + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
    {
        error = std::string(shownAs) + ": cannot be read";
        return std::nullopt;
    }
    // str(), not view(): the browser build's standard library has no view().
    const std::string contents = text.str();
    if (const std::string tooDeep = JsonDepthFault(contents); !tooDeep.empty())
    {
        error = std::string(shownAs) + ": does not parse: " + tooDeep;
        return std::nullopt;
    }
    try
    {
        return Json::parse(contents);
    }
    catch (const Json::exception& parseError)
    {
        error = std::string(shownAs) + ": does not parse: " + ParseErrorText(parseError);
        return std::nullopt;
    }
}

}  // namespace ks
