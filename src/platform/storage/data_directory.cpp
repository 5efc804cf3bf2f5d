#include "platform/storage/data_directory.h"

#include <cstdlib>

namespace ks
{

std::filesystem::path DataDirectoryFrom(const char* xdgDataHome, const char* home)
{
    // A relative XDG_DATA_HOME is invalid by the convention that defines it
    // and is ignored, as every other program does.
    if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute())
    {
        return std::filesystem::path(xdgDataHome) / "kickstand";
    }
    if (home != nullptr && *home != '\0')
    {
        return std::filesystem::path(home) / ".local" / "share" / "kickstand";
    }
    return ".kickstand";
}

std::filesystem::path DefaultDataDirectory()
{
    return DataDirectoryFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace ks
