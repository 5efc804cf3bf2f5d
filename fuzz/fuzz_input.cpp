/*
 * Makes a temporary assets folder shared by the fuzz targets in one process, writes each input
 * into it as a file, and points the resource store at it.
 */
#include "fuzz_input.h"

#include <stdlib.h>

#include <fstream>
#include <string>

#include "platform/debug_log.h"
#include "platform/engine/resources.h"

namespace fuzz
{

AssetsFolder::AssetsFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
    parent = ::mkdtemp(pattern.data());
    path = parent / "assets";
    std::filesystem::create_directories(path / "resources");
    std::filesystem::create_directories(path / "scenes");
    std::filesystem::create_directories(path / "templates");
    std::filesystem::create_directories(path / "animations");
}

AssetsFolder::~AssetsFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(parent, ignored);
}

void AssetsFolder::Write(std::string_view relative, const std::uint8_t* data, std::size_t size) const
{
    Write(relative, std::string_view(reinterpret_cast<const char*>(data), size));
}

void AssetsFolder::Write(std::string_view relative, std::string_view text) const
{
    // Truncating matters because inputs reuse one path: a shorter input must not keep the previous
    // one's tail.
    std::ofstream out(path / relative, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

AssetsFolder& Assets()
{
    static AssetsFolder folder;
    static ks::LogCapture quiet;
    static const bool rooted = [] {
        ks::Resources::SetRoot(folder.Path());
        return true;
    }();
    (void)rooted;
    return folder;
}

}  // namespace fuzz
