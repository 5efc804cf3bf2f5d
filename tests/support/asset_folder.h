// AssetFolder: a throwaway assets directory whose files a test writes in
// code, removed when the test ends. It is named "assets" (inside a fresh
// temporary folder) so messages read as they do for the game's own data.
//
//     ks::testing::AssetFolder assets;
//     assets.Write("resources/Debug.asset", R"({"type": "DebugSettings"})");
//     ks::Resources::SetRoot(assets.Path());
//
// Break() spoils one file of it for a test of the fault that follows, also
// from a table of broken files (BrokenFile) over a copy of the shipped
// assets:
//
//     ASSERT_TRUE(assets.Break("resources/Debug.asset", "\"type\"", "\"tipe\""));
//     assets.CopyShippedAssets();
//     ASSERT_TRUE(assets.Break(broken));
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "support/file_text.h"

namespace ks::testing
{

// One file of the assets broken in one way: replaced whole (from is null),
// edited (the first from becomes to), or removed (to is null too); fault is
// a piece of the message that must name it. Tests print a case by its name.
struct BrokenFile
{
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* fault;
};

inline void PrintTo(const BrokenFile& broken, std::ostream* out)
{
    *out << broken.name;
}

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

    // Every file the game ships, over whatever the folder holds.
    void CopyShippedAssets() const
    {
        std::filesystem::copy(KICKSTAND_ASSETS_DIR, path,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    ::testing::AssertionResult Break(const BrokenFile& broken) const
    {
        return Break(broken.file, broken.from, broken.to);
    }

    // Removes the file (to is null), writes to over it whole (from is null),
    // or replaces the first from in it with to.
    ::testing::AssertionResult Break(const std::filesystem::path& relative, const char* from,
                                     const char* to) const
    {
        const std::filesystem::path file = path / relative;
        if (!std::filesystem::exists(file))
        {
            return ::testing::AssertionFailure() << "no file " << relative;
        }
        if (to == nullptr)
        {
            std::filesystem::remove(file);
            return ::testing::AssertionSuccess();
        }
        std::string text = to;
        if (from != nullptr)
        {
            text = ReadAll(file);
            const std::size_t at = text.find(from);
            if (at == std::string::npos)
            {
                return ::testing::AssertionFailure() << relative << " holds no " << from;
            }
            text.replace(at, std::string_view(from).size(), to);
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return ::testing::AssertionSuccess();
    }

private:
    std::filesystem::path parent;
    std::filesystem::path path;
};

}  // namespace ks::testing
