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

constexpr const char* SETTINGS = R"({"type": "GameSettings", "fields": {
  "RunAwaySettings": {"Delay": 1}, "RunnerSettings": {"MoveSpeed": 12}}})";

// A bicycle that rides out along the pavement to the start at z 30, at 7
// units a second (5.5 s of route), and the policeman who runs after it,
// patrolling across the street: from his far corner he is back 13.2 s after
// the theft.
std::string Getaway(const char* name, int level, int exp)
{
    return R"({"name": ")" + std::string(name) + R"(", "position": [4.2, 0, -3], "components": [
      {"type": "TweenPath", "fields": {"waypoints": [[4.2, 0, -3], [8.5, 0, 0], [8.5, 0, 21], [3, 0, 26], [0, 0, 30]],
        "duration": 7, "speedBased": true, "autoPlay": false}},
      {"type": "Bicycle", "fields": {"level": )" +
           std::to_string(level) + R"(, "reward": {"ExpReward": {"Exp": )" + std::to_string(exp) +
           R"(}}, "RunAwayPath": ")" + name + R"("}}]})";
}

constexpr const char* POLICEMAN = R"({"name": "Officer Reed", "position": [-5, 0, 3.5], "components": [
  {"type": "TweenPath", "fields": {"waypoints": [[-5, 0, 3.5], [6, 0, 3.5], [-5, 0, 3.5]], "duration": 16, "loops": -1}},
  {"type": "Policeman", "fields": {"path": "Officer Reed"}}], "children": [{"name": "Body"}]})";

std::string ThiefScene(const std::string& bicycle, bool policeman = true)
{
    return "{\"objects\": [" + (policeman ? std::string(POLICEMAN) + ", " : std::string()) + bicycle + "]}";
}

// A runner scene: the start at z 30, ground from groundFrom to groundTo
// (12.6 wide), a getaway car per entry of cars and a puddle per entry of
// traps.
std::string Track(float groundFrom, float groundTo, std::vector<float> cars, bool start = true,
                  std::vector<float> traps = {})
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
    for (const float z : traps)
    {
        scene += R"(, {"name": "Puddle", "position": [0, 0, )" + std::to_string(z) +
                 R"(], "components": [{"type": "Puddle"}]})";
    }
    return scene + "]}";
}

class LevelChecksTest : public ::testing::Test
{
protected:
    // Level 2 has a chase: its first trap at z 130 is 14.9 s after the
    // theft, and the pack is manned at 13.2 s.
    const std::string SOUND_TRACK = Track(0, 300, {280}, true, {130, 200});
    const std::string SOUND_THIEF = ThiefScene(Getaway("Green", 2, 20));

    LevelChecksTest()
    {
        assets.Write("resources/physics_layers.json", LAYERS);
        assets.Write("resources/GameSettings.asset", SETTINGS);
        assets.Write("resources/LevelsSettings.asset", R"({"type": "LevelsSettings", "fields": {"Levels": [
          {"Scene": "scenes/L1.scene", "ThiefScene": "scenes/L1_Thief.scene", "Location": "scenes/Street.scene"},
          {"Scene": "scenes/L2.scene", "ThiefScene": "scenes/L2_Thief.scene", "Location": "scenes/Street.scene"}]}})");
        assets.Write("scenes/Street.scene", R"({"objects": []})");
        assets.Write("scenes/L1.scene", Track(0, 300, {250}));
        assets.Write("scenes/L2.scene", SOUND_TRACK);
        // Level 1's lowest bicycle (15 experience) takes a new thief to
        // character level 2 with 5 to spare; level 2 asks for level 2.
        assets.Write("scenes/L1_Thief.scene",
                     "{\"objects\": [" + Bicycle("Red", 1, 15) + ", " + Bicycle("Blue", 3, 30) + "]}");
        assets.Write("scenes/L2_Thief.scene", SOUND_THIEF);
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
        {"dead end", "scenes/L2_Thief.scene", ThiefScene(Getaway("Green", 3, 20)),
         "assets/scenes/L2_Thief.scene: object \"Green\": component Bicycle: field \"level\": a player "
         "who stole the lowest-level bicycle of every level before 2 has character level 2, below "
         "this level's lowest bicycle (3)"},
        {"no bicycle", "scenes/L2_Thief.scene", "{\"objects\": [" + std::string(POLICEMAN) + "]}",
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
        {"first trap too near", "scenes/L2.scene", Track(0, 300, {280}, true, {200, 60}),
         "assets/scenes/L2.scene: object \"Puddle\": field \"position\": the bicycle can reach this "
         "first trap (z 60) 9 s after the theft of \"Green\" (assets/scenes/L2_Thief.scene), but the "
         "run-away policeman \"Officer Reed\" may join the pack only 13.2 s after it: the first chase "
         "would have no policemen; put the first trap at z 111 or farther"},
        {"no policeman", "scenes/L2_Thief.scene", ThiefScene(Getaway("Green", 2, 20), false),
         "assets/scenes/L2_Thief.scene: level 2 has traps on its track but no policeman to run after "
         "the bicycle; its first chase would have no policemen"},
        {"broken scene", "scenes/L2.scene", "{",
         "assets/scenes/L2.scene: does not parse: parse error at line 1, column 2: syntax error while "
         "parsing object key - unexpected end of input; expected string literal"},
    };
    for (const Case& c : cases)
    {
        assets.Write(c.file, c.text);
        EXPECT_EQ(Check(), std::vector<std::string>{c.fault}) << c.name;
        // Put the sound files back for the next case.
        assets.Write("scenes/L2.scene", SOUND_TRACK);
        assets.Write("scenes/L2_Thief.scene", SOUND_THIEF);
    }
}

}  // namespace
