/*
 * Checks the limit on how deep JSON may nest, first with JsonDepthFault on plain text, then with
 * ReadJsonFile on files in a temporary directory. The scan counts open brackets of both kinds
 * outside strings and reports the first one past the limit; the reader puts the shown path in
 * front of that and also refuses whatever is not a regular file.
 */
#include "platform/engine/json_depth.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/json_file.h"

namespace ks
{
namespace
{

std::string Nested(int depth, char open = '[', char close = ']')
{
    return std::string(static_cast<std::size_t>(depth), open) +
           std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonDepth, OnlyBracketsOutsideStringsPastTheLimitAreAFault)
{
    struct Case
    {
        std::string text;
        std::string fault;
    };
    // Columns count from 1. On the second line of the fourth text, two spaces come first and one
    // brace is already open, so the 256th list bracket is the 257th level, at column 258. An
    // escaped quote keeps a string open, while an escaped backslash lets the next quote close it:
    // there five characters precede the list brackets, giving column 261.
    const Case cases[] = {
        {Nested(MAX_JSON_DEPTH), ""},
        {Nested(MAX_JSON_DEPTH, '{', '}'), ""},
        {Nested(MAX_JSON_DEPTH + 1), "nested deeper than 256 levels at line 1, column 257"},
        {"{\"a\":\n  " + Nested(300), "nested deeper than 256 levels at line 2, column 258"},
        // Closing brackets give the depth back.
        {Nested(200) + Nested(200), ""},
        {"\"" + std::string(1000, '[') + "\"", ""},
        {"[\"\\\"" + std::string(1000, '{') + "\"]", ""},
        {"[\"\\\\\"" + Nested(MAX_JSON_DEPTH), "nested deeper than 256 levels at line 1, column 261"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(JsonDepthFault(c.text), c.fault) << c.text.substr(0, 60);
    }
}

class JsonFileTest : public ::testing::Test
{
protected:
    JsonFileTest()
    {
        // mkdtemp replaces the X's in place, so it needs a writable buffer.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "json-XXXXXX").string();
        directory = ::mkdtemp(pattern.data());
    }
    ~JsonFileTest() override { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;
};

TEST_F(JsonFileTest, DeepFilesAndFilesThatAreNotRegularFailWithOneMessage)
{
    const std::filesystem::path deep = directory / "deep.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(deep) << Nested(100000);
    std::string error;
    EXPECT_FALSE(ReadJsonFile(deep, "assets/deep.json", error));
    EXPECT_EQ(error,
              "assets/deep.json: does not parse: nested deeper than 256 levels at line 1, column 257");

    const std::filesystem::path fifo = directory / "fifo.json";
    // An ordinary open for reading waits until a pipe has a writer, and none comes here, so the
    // kind of file has to be checked first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(ReadJsonFile(fifo, "assets/fifo.json", error));
    EXPECT_EQ(error, "assets/fifo.json: not a regular file");

    EXPECT_FALSE(ReadJsonFile(directory, "assets", error));
    EXPECT_EQ(error, "assets: not a regular file");
    EXPECT_FALSE(ReadJsonFile(directory / "none.json", "assets/none.json", error));
    EXPECT_EQ(error, "assets/none.json: no such file");
}

}  // namespace
}  // namespace ks
