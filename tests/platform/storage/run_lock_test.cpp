/*
 * Takes run locks on directories and checks that one directory has one holder at a time, that a
 * refused lock names the holder, and that the holder's end frees the directory.
 */
#include "platform/storage/run_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace ks
{
namespace
{

TEST(RunLock, OneHolderPerDirectoryUntilItGoes)
{
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "lock-XXXXXX").string();
    const std::filesystem::path directory = ::mkdtemp(pattern.data());
    {
        const RunLock first(directory / "data");
        ASSERT_TRUE(first.Held());
        const RunLock second(directory / "data");
        EXPECT_FALSE(second.Held());
        // Both locks belong to this process, so even a second one from the same process is
        // refused.
        EXPECT_EQ(second.HolderProcess(), static_cast<long>(::getpid()));
        const RunLock elsewhere(directory / "other");
        EXPECT_TRUE(elsewhere.Held());
    }
    const RunLock after(directory / "data");
    EXPECT_TRUE(after.Held());
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace ks
