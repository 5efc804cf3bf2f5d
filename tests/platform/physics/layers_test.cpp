/*
 * Checks the table that ties physics layer names to the indices 0 to 31 and builds bit masks from
 * names. Load reads the table from a file and Parse from a text; both report failure by returning
 * false with an error that starts with the label passed in, not the path. A failed Parse leaves
 * the earlier table in place.
 */
#include "platform/physics/layers.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"

namespace ks
{
namespace
{

TEST(LayersTest, TheGameTableHasTheLayersTheGameNames)
{
    PhysicsLayers layers;
    std::string error;
    ASSERT_TRUE(layers.Load(KICKSTAND_ASSETS_DIR "/resources/physics_layers.json", "layers.json", error)) << error;
    for (const char* name : {"Default", "Ground", "Thief", "Obstacle", "Trigger", "Police"})
    {
        // An unknown name gives -1, so any index from 0 up means the layer exists.
        EXPECT_GE(layers.IndexOf(name), 0) << name;
    }
    EXPECT_EQ(layers.IndexOf("Default"), 0);
}

TEST(LayersTest, NamesMasksAndIndices)
{
    PhysicsLayers layers;
    std::string error;
    ASSERT_TRUE(layers.Parse(R"({"layers": [{"index": 0, "name": "Default"},
                                            {"index": 3, "name": "Ground"},
                                            {"index": 31, "name": "Last"}]})",
                             "t.json", error))
        << error;
    EXPECT_EQ(layers.IndexOf("Ground"), 3);
    EXPECT_EQ(layers.IndexOf("Nothing"), -1);
    EXPECT_EQ(layers.NameOf(31), "Last");
    EXPECT_EQ(layers.NameOf(5), "");
    // An index outside the table gives the same empty name as an unused one.
    EXPECT_EQ(layers.NameOf(32), "");
    EXPECT_EQ(layers.GetMask({"Ground", "Last"}), (1u << 3) | (1u << 31));

    // 77 is 0b1001101, so the result 0b1001 shows that the mask is replaced and not merged with
    // its old bits.
    LayerMask mask = 77;
    std::vector<std::string> names{"Default", "Ground"};
    ASSERT_TRUE(layers.Mask(names, mask, error));
    EXPECT_EQ(mask, 0b1001u);
    names.push_back("Sky");
    EXPECT_FALSE(layers.Mask(names, mask, error));
    EXPECT_EQ(error, "unknown physics layer \"Sky\"");
    EXPECT_EQ(mask, 0b1001u);

    // GetMask has no error parameter: it logs the unknown name, skips it and still returns the bit
    // of Ground. The capture must exist before the call to receive the message.
    LogCapture capture;
    EXPECT_EQ(layers.GetMask({"Sky", "Ground"}), 1u << 3);
    EXPECT_EQ(capture.Texts(LogChannel::Error),
              std::vector<std::string>{"unknown physics layer \"Sky\""});
}

TEST(LayersTest, BrokenTablesFailWithOneMessageAndKeepTheOldTable)
{
    struct TableCase
    {
        std::string text;
        const char* error;
    };
    // Where two entries clash, the later one is blamed, hence layers[1]. In the nested text each
    // bracket is one level, so the limit of 256 is passed at column 257.
    const TableCase cases[] = {
        {"{", "t.json: not valid JSON"},
        {std::string(50000, '['), "t.json: not valid JSON: nested deeper than 256 levels at line 1, column 257"},
        {"[]", "t.json: layers: expected an array of {\"index\", \"name\"}"},
        {R"({"layers": [3]})", "t.json: layers[0]: expected an object with \"index\" and \"name\""},
        {R"({"layers": [{"name": "A"}]})", "t.json: layers[0].index: expected an integer 0..31"},
        {R"({"layers": [{"index": 1.5, "name": "A"}]})",
         "t.json: layers[0].index: expected an integer 0..31"},
        {R"({"layers": [{"index": 1}]})", "t.json: layers[0].name: expected a text"},
        {R"({"layers": [{"index": 32, "name": "A"}]})",
         "t.json: layers[0].index: 32 is outside 0..31"},
        {R"({"layers": [{"index": -1, "name": "A"}]})",
         "t.json: layers[0].index: -1 is outside 0..31"},
        {R"({"layers": [{"index": 1, "name": ""}]})", "t.json: layers[0].name: must not be empty"},
        {R"({"layers": [{"index": 1, "name": "A"}, {"index": 1, "name": "B"}]})",
         "t.json: layers[1].index: layer 1 is already \"A\""},
        {R"({"layers": [{"index": 1, "name": "A"}, {"index": 2, "name": "A"}]})",
         "t.json: layers[1].name: \"A\" is named twice"},
    };
    for (const TableCase& c : cases)
    {
        // A new object already has Default at index 0, which stands for the old table here. "A"
        // must stay unknown even where its own entry was valid and a later one failed.
        PhysicsLayers layers;
        std::string error;
        EXPECT_FALSE(layers.Parse(c.text, "t.json", error)) << c.text.substr(0, 80);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(layers.IndexOf("Default"), 0) << "the old table is kept";
        EXPECT_EQ(layers.IndexOf("A"), -1);
    }
    PhysicsLayers layers;
    std::string error;
    EXPECT_FALSE(layers.Load("/nonexistent/physics_layers.json", "layers.json", error));
    EXPECT_EQ(error, "layers.json: no such file");
}

}  // namespace
}  // namespace ks
