/*
 * Checks the store of typed assets that Resources reads from JSON files under the root's resources
 * folder. Two small types, Tuning and Palette, are described field by field and tied to a type
 * name; the tests write files, call Use to point the store at them, and load by path or by type. A
 * loaded asset is shared: later loads and references give the same object until the root changes.
 * The root belongs to no single test, so TearDown resets it.
 */
#include "platform/engine/resources.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "support/asset_folder.h"

namespace ks
{
namespace
{

struct Tuning
{
    float Speed = 1.0f;
    std::vector<int> Steps;
};

// The names given here are the keys a file uses. Speed has a lower limit and no upper one, hence
// the wording "must be at least 0" for -1.
void Describe(Fields<Tuning>& f)
{
    f.Field("Speed", &Tuning::Speed, {.min = 0.0});
    f.Field("Steps", &Tuning::Steps);
}

struct Palette
{
    Color Tint = Colors::WHITE;
    // The member has the same name as its type, so the type is written with "struct" to keep the
    // two apart inside the class.
    AssetRef<struct Tuning> Tuning;
    // A palette may refer to another palette, which is what makes a loop of references possible.
    AssetRef<Palette> Next;
};

void Describe(Fields<Palette>& f)
{
    f.Field("Tint", &Palette::Tint);
    f.Field("Tuning", &Palette::Tuning);
    f.Field("Next", &Palette::Next);
}

// The string is what a file's "type" key must say; a file with a type that has no such object,
// like "Weather" below, is reported as unknown.
const AssetType<Tuning> TUNING_ASSET("Tuning");
const AssetType<Palette> PALETTE_ASSET("Palette");

class ResourcesTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the store lets go of the folder while it still
    // exists.
    void TearDown() override { Resources::SetRoot({}); }

    // The root is the assets folder itself, whereas asset paths are relative to its resources
    // folder.
    void Use() { Resources::SetRoot(assets.Path()); }

    testing::AssetFolder assets;
};

TEST_F(ResourcesTest, FindsEveryAssetOfATypeAcrossTheStoreInPathOrder)
{
    // Written out of path order, with speeds that tell the two apart: a.asset must come first and
    // gives 3, b/Slow.asset follows with 2.
    assets.Write("resources/b/Slow.asset", R"({"type": "Tuning", "fields": {"Speed": 2}})");
    assets.Write("resources/a.asset", R"({"type": "Tuning", "fields": {"Speed": 3}})");
    assets.Write("resources/Colours.asset", R"({"type": "Palette"})");
    assets.Write("resources/notes.txt", "not an asset");
    assets.Write("scenes/Other.asset", R"({"type": "Tuning"})");  // outside the store
    Use();

    const std::vector<Tuning*> all = Resources::LoadAll<Tuning>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FLOAT_EQ(all[0]->Speed, 3.0f);
    EXPECT_FLOAT_EQ(all[1]->Speed, 2.0f);
    // Compares pointers, so equal lists mean the same objects and not just equal values.
    EXPECT_EQ(Resources::LoadAll<Tuning>(), all) << "a second search returns the same assets";
    EXPECT_EQ(Resources::Load<Tuning>("b/Slow.asset"), all[1]);
    // Capital letters sort before small ones, which puts Colours.asset ahead of a.asset. The text
    // file is left out.
    EXPECT_EQ(Resources::AssetPaths(),
              (std::vector<std::string>{"Colours.asset", "a.asset", "b/Slow.asset"}));
}

TEST_F(ResourcesTest, AnEmptyOrMissingStoreHasNoAssets)
{
    Use();
    // A search that finds nothing is just empty, while loading by name gives null and a reason.
    EXPECT_TRUE(Resources::LoadAll<Tuning>().empty());
    std::string error;
    EXPECT_EQ(Resources::Load<Tuning>("Tuning.asset", &error), nullptr);
    EXPECT_EQ(error, "assets/resources/Tuning.asset: no such asset");
}

TEST_F(ResourcesTest, BrokenAssetsAreSkippedWithOneMessageEach)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* message;
    };
    // A field value nested far deeper than any stack allows once crashed the
    // message that showed it.
    const std::string deep =
        R"({"type": "Tuning", "fields": {"Steps": )" + std::string(50000, '[');
    // In Deep.asset 39 characters and two open braces come before the brackets, so the 255th
    // bracket is the 257th level: column 39 + 255 = 294. Wrong.asset names itself in a field meant
    // for a Tuning, and the wrong type is what gets reported, not the loop. Loop.asset names
    // itself in a field of the right type, so there the loop is the fault.
    const Case cases[] = {
        {"Deep.asset", deep.c_str(),
         "assets/resources/Deep.asset: does not parse: nested deeper than 256 levels at line 1, "
         "column 294"},
        {"Parse.asset", R"({"type": "Tuning", )",
         "assets/resources/Parse.asset: does not parse: parse error at line 1, column 20: "
         "syntax error while parsing object key - unexpected end of input; expected string "
         "literal"},
        {"Field.asset", R"({"type": "Tuning", "fields": {"Sped": 1}})",
         "assets/resources/Field.asset: asset Tuning: unknown field \"Sped\""},
        {"Kind.asset", R"({"type": "Tuning", "fields": {"Steps": [1, "two"]}})",
         "assets/resources/Kind.asset: asset Tuning: field \"Steps[1]\": expected a whole "
         "number from -2147483648 to 2147483647, got \"two\""},
        {"Limit.asset", R"({"type": "Tuning", "fields": {"Speed": -1}})",
         "assets/resources/Limit.asset: asset Tuning: field \"Speed\": must be at least 0, got "
         "-1"},
        {"Ref.asset", R"({"type": "Palette", "fields": {"Tuning": "Gone.asset"}})",
         "assets/resources/Ref.asset: asset Palette: field \"Tuning\": assets/resources/"
         "Gone.asset: no such asset"},
        {"Wrong.asset", R"({"type": "Palette", "fields": {"Tuning": "Wrong.asset"}})",
         "assets/resources/Wrong.asset: asset Palette: field \"Tuning\": assets/resources/"
         "Wrong.asset: is a Palette asset, not a Tuning"},
        {"Loop.asset", R"({"type": "Palette", "fields": {"Next": "Loop.asset"}})",
         "assets/resources/Loop.asset: asset Palette: field \"Next\": assets/resources/"
         "Loop.asset: refers back to itself through its asset fields"},
    };
    // The broken files lie in the store together with a good one, so a fault in one must not stop
    // the search from reaching the rest.
    for (const Case& c : cases)
    {
        assets.Write(std::string("resources/") + c.file, c.text);
    }
    assets.Write("resources/Good.asset", R"({"type": "Tuning", "fields": {"Speed": 4}})");
    assets.Write("resources/Unknown.asset", R"({"type": "Weather"})");

    // Must exist before the first search, or it would miss the messages that search logs.
    LogCapture capture;
    Use();
    const std::vector<Tuning*> tunings = Resources::LoadAll<Tuning>();
    ASSERT_EQ(tunings.size(), 1u) << "only the good one";
    EXPECT_FLOAT_EQ(tunings[0]->Speed, 4.0f);
    EXPECT_TRUE(Resources::LoadAll<Palette>().empty());
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Resources::Check(c.file, error)) << c.file;
        EXPECT_EQ(error, c.message) << c.file;
        // Counted after two searches and a Check, so asking again returns the same text without
        // logging it again.
        EXPECT_EQ(capture.Count(c.message), 1) << "logged once: " << c.file;
    }
    // No search by type ever loads a file of an unknown type: it is said
    // once, when the store is first read.
    const std::string unknown =
        "assets/resources/Unknown.asset: field \"type\": unknown asset type \"Weather\"";
    EXPECT_EQ(capture.Count(unknown), 1);
    std::string error;
    EXPECT_FALSE(Resources::Check("Unknown.asset", error));
    EXPECT_EQ(error, unknown);
}

TEST_F(ResourcesTest, AssetReferencesLoadTheirTargetOnce)
{
    assets.Write("resources/Fast.asset", R"({"type": "Tuning", "fields": {"Speed": 9}})");
    // No folder named sub is written, so the path has to be reduced to Blue.asset before the file
    // is looked for.
    assets.Write("resources/Red.asset",
                 R"({"type": "Palette", "fields": {"Tint": "#FF0000", "Tuning": "Fast.asset",
                     "Next": "sub/../Blue.asset"}})");
    // Null is a valid value for a reference and leaves it empty, which is different from naming a
    // missing asset.
    assets.Write("resources/Blue.asset", R"({"type": "Palette", "fields": {"Tuning": null}})");
    Use();

    Palette* red = Resources::Load<Palette>("Red.asset");
    ASSERT_NE(red, nullptr);
    // The reference and the direct load share one object.
    EXPECT_EQ(red->Tuning.Get(), Resources::Load<Tuning>("Fast.asset"));
    EXPECT_FLOAT_EQ(red->Tuning->Speed, 9.0f);
    EXPECT_EQ(red->Tuning.Path(), "Fast.asset");
    ASSERT_TRUE(red->Next);
    EXPECT_FALSE(red->Next->Tuning);
    EXPECT_EQ(Resources::LoadAll<Palette>().size(), 2u);
}

TEST_F(ResourcesTest, ChangingTheRootForgetsLoadedAssets)
{
    assets.Write("resources/Fast.asset", R"({"type": "Tuning"})");
    assets.Write("resources/Red.asset",
                 R"({"type": "Palette", "fields": {"Tuning": "Fast.asset"}})");
    Use();
    Palette* red = Resources::Load<Palette>("Red.asset");
    ASSERT_TRUE(red && red->Tuning);
    // A copy taken out of the palette: red points into the store that is about to be forgotten, so
    // it is not followed after the root changes.
    const AssetRef<Tuning> kept = red->Tuning;

    testing::AssetFolder other;
    Resources::SetRoot(other.Path());
    EXPECT_FALSE(kept) << "a reference into the forgotten store reads as null";
    EXPECT_TRUE(Resources::LoadAll<Tuning>().empty());
}

}  // namespace
}  // namespace ks
