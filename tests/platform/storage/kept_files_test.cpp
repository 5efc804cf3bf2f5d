/*
 * Starts the same log seven times while keeping three, and checks that each start hands back a
 * free path and moves the older files one number up.
 */
#include "platform/storage/kept_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/file_text.h"

namespace ks
{
namespace
{

TEST(KeptFiles, TheLastFewAreKeptNewestFirst)
{
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "kept-XXXXXX").string();
    const std::filesystem::path directory = std::filesystem::path(::mkdtemp(pattern.data())) / "logs";
    // Each pass writes its own number, so the contents show the age: 7 ends in run.log, 6 in
    // run.1.log, 5 in run.2.log, and 1 to 4 are gone.
    for (int run = 1; run <= 7; ++run)
    {
        const std::filesystem::path path = StartKeptFile(directory, "run", ".log", 3);
        EXPECT_EQ(path, directory / "run.log");
        EXPECT_FALSE(std::filesystem::exists(path));
        std::ofstream(path) << run;
    }
    EXPECT_EQ(ks::testing::ReadAll(directory / "run.log"), "7");
    EXPECT_EQ(ks::testing::ReadAll(directory / "run.1.log"), "6");
    EXPECT_EQ(ks::testing::ReadAll(directory / "run.2.log"), "5");
    EXPECT_FALSE(std::filesystem::exists(directory / "run.3.log"));
    std::filesystem::remove_all(directory.parent_path());
}

}  // namespace
}  // namespace ks
