// The level checks of `kickstand --validate` on small catalogues written
// here: a sound one passes, and each fault the game would meet in play is
// named once, by file and object.
#include "game/level_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "support/asset_folder.h"

namespace
{

constexpr const char* LAYERS = R"({"layers": [{"index": 0, "name": "Default"}, {"index": 1, "name": "Ground"}]})";

std::string Bicycle(const char* name, int level, int exp)
{
    return R"({"name": ")" + std::string(name) +
           R"(", "components": [{"type": "Bicycle", "fields": {"level": )" + std::to_string(level) +
           R"(, "reward": {"ExpReward": {"Exp": )" + std::to_string(exp) + "}}}}]}";
}

// A runner scene: the start at z 30, ground from groundFrom to groundTo
// (12.6 wide), and a getaway car per entry of cars.
std::string Track(float groundFrom, float groundTo, std::vector<float> cars, bool start = true)
{
    std::string scene = R"({"objects": [)";
    if (start)
    {
        scene += R"({"name": "Runner Start Point", "position": [0, 0, 30]},)";
    }
    scene += R"({"name": "Track Ground", "layer": 1, "position": [0, 0, )" +
             std::to_string((groundFrom + groundTo) / 2) + R"(], "scale": [12.6, 0.1, )" +
             std::to_string(groundTo - groundFrom) +
             R"(], "components": [{"type": "BoxCollider", "fields": {"isStatic": true}}]})";
    for (const float z : cars)
    {
        scene += R"(, {"name": "Car", "position": [0, 0, )" + std::to_string(z) +
                 R"(], "components": [{"type": "EndGameCar"}]})";
    }
    return scene + "]}";
}

class LevelChecksTest : public ::testing::Test
{
protected:
    LevelChecksTest()
    {
        assets.Write("resources/physics_layers.json", LAYERS);
        assets.Write("resources/LevelsSettings.asset", R"({"type": "LevelsSettings", "fields": {"Levels": [
          {"Scene": "scenes/L1.scene", "ThiefScene": "scenes/L1_Thief.scene", "Location": "scenes/Street.scene"},
          {"Scene": "scenes/L2.scene", "ThiefScene": "scenes/L2_Thief.scene", "Location": "scenes/Street.scene"}]}})");
        assets.Write("scenes/Street.scene", R"({"objects": []})");
        assets.Write("scenes/L1.scene", Track(0, 300, {250}));
        assets.Write("scenes/L2.scene", Track(0, 300, {280}));
        // Level 1's lowest bicycle (15 experience) takes a new thief to
        // character level 2 with 5 to spare; level 2 asks for level 2.
        assets.Write("scenes/L1_Thief.scene",
                     "{\"objects\": [" + Bicycle("Red", 1, 15) + ", " + Bicycle("Blue", 3, 30) + "]}");
        assets.Write("scenes/L2_Thief.scene", "{\"objects\": [" + Bicycle("Green", 2, 20) + "]}");
    }
    ~LevelChecksTest() override { ks::Resources::SetRoot({}); }

    std::vector<std::string> Check() { return LevelChecks::CheckLevels(assets.Path()); }

    ks::testing::AssetFolder assets;
};

TEST_F(LevelChecksTest, ASoundCatalogueHasNoFaultAndItsFactsAreRead)
{
    EXPECT_EQ(Check(), std::vector<std::string>{});
    std::vector<std::string> faults;
    const auto levels = LevelChecks::ReadLevels(assets.Path(), faults);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(levels[0].bicycles.size(), 2u);
    EXPECT_FLOAT_EQ(levels[1].startZ, 30.0f);
    EXPECT_FLOAT_EQ(levels[1].carZ, 280.0f);
    const auto path = LevelChecks::LowestPath(levels);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].characterLevel, 1);
    EXPECT_EQ(path[1].characterLevel, 2);
    EXPECT_EQ(path[1].exp, 5);
}

TEST_F(LevelChecksTest, EachFaultOfALevelIsOneLineNamingWhere)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"dead end", "scenes/L2_Thief.scene", "{\"objects\": [" + Bicycle("Green", 3, 20) + "]}",
         "assets/scenes/L2_Thief.scene: object \"Green\": component Bicycle: field \"level\": a player "
         "who stole the lowest-level bicycle of every level before 2 has character level 2, below "
         "this level's lowest bicycle (3)"},
        {"no bicycle", "scenes/L2_Thief.scene", R"({"objects": []})",
         "assets/scenes/L2_Thief.scene: level 2 has no bicycle to steal"},
        {"no start", "scenes/L2.scene", Track(0, 300, {280}, false),
         "assets/scenes/L2.scene: level 2 has 0 objects named \"Runner Start Point\" in its scenes; it "
         "needs one"},
        {"two cars", "scenes/L2.scene", Track(0, 300, {200, 280}),
         "assets/scenes/L2.scene: 2 getaway cars (EndGameCar); a track needs one"},
        {"car behind", "scenes/L2.scene", Track(0, 300, {10}),
         "assets/scenes/L2.scene: the getaway car at z 10 is not ahead of the \"Runner Start Point\" "
         "at z 30"},
        {"ground short", "scenes/L2.scene", Track(0, 200, {280}),
         "assets/scenes/L2.scene: no collider on the \"Ground\" layer under the track at x -4.9, z 201 "
         "(the steering's finger ray lands on it from the start to the car)"},
        {"broken scene", "scenes/L2.scene", "{",
         "assets/scenes/L2.scene: does not parse: parse error at line 1, column 2: syntax error while "
         "parsing object key - unexpected end of input; expected string literal"},
    };
    for (const Case& c : cases)
    {
        assets.Write(c.file, c.text);
        EXPECT_EQ(Check(), std::vector<std::string>{c.fault}) << c.name;
        // Put the sound file back for the next case.
        assets.Write("scenes/L2.scene", Track(0, 300, {280}));
        assets.Write("scenes/L2_Thief.scene", "{\"objects\": [" + Bicycle("Green", 2, 20) + "]}");
    }
}

}  // namespace
