// What every fuzz target shares: the bytes libFuzzer hands over as a file in
// a throwaway assets folder, so the loaders under test read it the way they
// read the game's own data (from disk, through the same checks).
//
//     extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
//     {
//         fuzz::AssetsFolder& assets = fuzz::Assets();
//         assets.Write("scenes/Fuzz.scene", data, size);
//         ...
//     }
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz
{

class AssetsFolder
{
public:
    AssetsFolder();
    ~AssetsFolder();
    AssetsFolder(const AssetsFolder&) = delete;
    AssetsFolder& operator=(const AssetsFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    void Write(std::string_view relative, const std::uint8_t* data, std::size_t size) const;
    void Write(std::string_view relative, std::string_view text) const;

private:
    std::filesystem::path parent;
    std::filesystem::path path;
};

// One folder for the whole run, made on first use; the resource store points
// at it and the game's log is held (every input is expected to fail loudly).
AssetsFolder& Assets();

}  // namespace fuzz
