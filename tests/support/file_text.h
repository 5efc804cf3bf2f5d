// The whole content of a file as bytes, for tests that check what was
// written to disk; a missing file reads as empty.
//
//     EXPECT_EQ(ks::testing::ReadAll(directory / "data.txt"), "short");
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ks::testing
{

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ks::testing
