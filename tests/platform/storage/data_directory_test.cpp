/*
 * Table test for the choice of data directory: an absolute first argument wins, then a non-empty
 * home, then a path relative to the working directory.
 */
#include "platform/storage/data_directory.h"

#include <gtest/gtest.h>

namespace ks
{
namespace
{

TEST(DataDirectory, ChoosesFromTheEnvironment)
{
    struct Case
    {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/kickstand"},
        {nullptr, "/home/p", "/home/p/.local/share/kickstand"},
        {"", "/home/p", "/home/p/.local/share/kickstand"},
        {"relative/dir", "/home/p", "/home/p/.local/share/kickstand"},
        {nullptr, nullptr, ".kickstand"},
        {nullptr, "", ".kickstand"},
    };
    for (const Case& c : cases)
    {
        // std::string cannot be built from a null pointer, so unset values get a readable label
        // instead.
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(DataDirectoryFrom(c.xdgDataHome, c.home), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace ks
