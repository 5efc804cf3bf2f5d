/*
 * Writes one file twice and then into a directory that does not exist, checking the contents, the
 * absence of a leftover temporary and the error text.
 */
#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/file_text.h"

namespace ks
{
namespace
{
namespace fs = std::filesystem;

using ks::testing::ReadAll;

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    // mkdtemp rewrites the X characters in place, so the pattern must be a writable string ending
    // in six of them.
    std::string pattern = (fs::path(::testing::TempDir()) / "atomic-XXXXXX").string();
    const fs::path directory = ::mkdtemp(pattern.data());
    const fs::path file = directory / "data.txt";

    EXPECT_TRUE(WriteFileAtomically(file, "a longer first version").Ok());
    // The second text is shorter, so a tail of the first would show if old bytes were kept.
    const FileWriteResult second = WriteFileAtomically(file, "short");
    EXPECT_TRUE(second.Ok()) << second.error;
    EXPECT_EQ(ReadAll(file), "short");
    EXPECT_FALSE(fs::exists(TemporaryPathFor(file)));

    const FileWriteResult missing = WriteFileAtomically(directory / "none" / "data.txt", "x");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find((directory / "none").string()), std::string::npos)
        << missing.error;
    fs::remove_all(directory);
}

}  // namespace
}  // namespace ks
