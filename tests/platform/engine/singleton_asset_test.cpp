/*
 * Checks how a SingletonAsset type finds its one instance among the asset files under the current
 * resource root. Each test writes JSON assets into an AssetFolder, points Resources at it, and
 * then asks Difficulty for its instance. The root is shared by the whole process, so the fixture
 * clears it after each test.
 */
#include "platform/engine/singleton_asset.h"

#include <gtest/gtest.h>

#include "support/asset_folder.h"

namespace ks
{
namespace
{

class Difficulty : public SingletonAsset<Difficulty>
{
public:
    int Level = 1;
};

void Describe(Fields<Difficulty>& f)
{
    f.Field("Level", &Difficulty::Level);
}

const AssetType<Difficulty> DIFFICULTY_ASSET("Difficulty");

class SingletonAssetTest : public ::testing::Test
{
protected:
    void TearDown() override { Resources::SetRoot({}); }

    testing::AssetFolder assets;
};

TEST_F(SingletonAssetTest, TakesTheFirstAssetInPathOrderAndKeepsIt)
{
    // Written first, yet not the one expected: "resources/Easy.asset" sorts before
    // "resources/z/Hard.asset", so path order decides and write order does not.
    assets.Write("resources/z/Hard.asset", R"({"type": "Difficulty", "fields": {"Level": 3}})");
    assets.Write("resources/Easy.asset", R"({"type": "Difficulty", "fields": {"Level": 2}})");
    Resources::SetRoot(assets.Path());
    Difficulty& first = Difficulty::Instance();
    EXPECT_EQ(first.Level, 2);
    EXPECT_EQ(&Difficulty::Instance(), &first);
}

TEST_F(SingletonAssetTest, MissingAssetFailsAtAccessAndIsLookedForAgain)
{
    Resources::SetRoot(assets.Path());
    EXPECT_EQ(Difficulty::TryInstance(), nullptr);
    try
    {
        Difficulty::Instance();
        FAIL() << "no asset, yet an instance";
    }
    catch (const NullReferenceError& error)
    {
        EXPECT_STREQ(error.what(), "no Difficulty asset loads from assets/resources");
    }

    // The same process later sees a store that has one (tests switch roots;
    // the game does so only at start).
    testing::AssetFolder later;
    later.Write("resources/Difficulty.asset", R"({"type": "Difficulty", "fields": {"Level": 5}})");
    Resources::SetRoot(later.Path());
    // The earlier failure must not be remembered, or this access would throw as well.
    EXPECT_EQ(Difficulty::Instance().Level, 5);
}

}  // namespace
}  // namespace ks
