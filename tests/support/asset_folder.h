// AssetFolder: a throwaway assets directory whose files a test writes in
// code, removed when the test ends. It is named "assets" (inside a fresh
// temporary folder) so messages read as they do for the game's own data.
//
//     ks::testing::AssetFolder assets;
//     assets.Write("resources/Debug.asset", R"({"type": "DebugSettings"})");
//     ks::Resources::SetRoot(assets.Path());
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace ks::testing
{

class AssetFolder
{
public:
    AssetFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ks-assets-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr)
        {
            ADD_FAILURE() << "cannot make a temporary folder";
            return;
        }
        parent = made;
        path = parent / "assets";
        std::filesystem::create_directories(path);
    }
    ~AssetFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(parent, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

    void Write(std::string_view relative, std::string_view text) const
    {
        const std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path parent;
    std::filesystem::path path;
};

}  // namespace ks::testing
