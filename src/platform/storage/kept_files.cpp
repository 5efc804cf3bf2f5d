#include "platform/storage/kept_files.h"

#include <string>
#include <system_error>

namespace ks
{

std::filesystem::path StartKeptFile(const std::filesystem::path& directory, std::string_view stem,
                                    std::string_view extension, int kept)
{
    const auto numbered = [&](int n)
    {
        std::string name(stem);
        if (n > 0)
        {
            // Appended piece by piece: GCC 12 at -O3 takes "." + a temporary
            // for a copy past any object's size and warns.
            name += '.';
            name += std::to_string(n);
        }
        name += extension;
        return directory / name;
    };
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    std::filesystem::remove(numbered(kept - 1), ignored);
    for (int n = kept - 2; n >= 0; --n)
    {
        std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
    }
    return numbered(0);
}

}  // namespace ks
