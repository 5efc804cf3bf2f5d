/*
 * Reads game settings from JSON and checks the values, the defaults and the refusals. Tests that
 * use GameSettings::Instance() first point ks::Resources at a folder, either a throwaway one they
 * fill or the shipped one, and take the instance after that. Tests of single values need no
 * folder: they hand parsed JSON and a ReadScope straight to ks::ReadJson. The resource root is
 * shared by the whole process, so the fixture clears it after each test.
 */
#include "game/game_settings.h"

#include <gtest/gtest.h>

#include "game/debug_settings.h"
#include "platform/engine/validate.h"
#include "support/asset_folder.h"
#include "ui/bouncers_settings.h"

namespace
{

class GameSettingsTest : public ::testing::Test
{
protected:
    // Runs after the test body has ended, when a local AssetFolder is already destroyed, so the
    // root must not go on naming that folder.
    void TearDown() override { ks::Resources::SetRoot({}); }
};

// Records left out of the asset keep the defaults the game gives them on
// construction; the ones without defaults start at zero.
TEST_F(GameSettingsTest, RecordsLeftOutKeepTheirConstructionDefaults)
{
    ks::testing::AssetFolder assets;
    // The asset exists and has the right type but names no record, so the values below come from
    // construction and not from a missing file.
    assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {}})");
    ks::Resources::SetRoot(assets.Path());
    const GameSettings& settings = GameSettings::Instance();

    struct Case
    {
        // Printed on failure: the rows share one EXPECT, whose position alone would not tell which
        // setting is wrong.
        const char* name;
        float value;
        float expected;
    };
    const Case cases[] = {
        {"PolicemanSettings.CatchTime", settings.PolicemanSettings.CatchTime, 2.0f},
        {"PolicemanSettings.MinFovAngle", settings.PolicemanSettings.MinFovAngle, 0.0f},
        {"PolicemanSettings.AngularSpeed", settings.PolicemanSettings.AngularSpeed, 360.0f},
        {"PolicemanSettings.MoveAngularSpeed", settings.PolicemanSettings.MoveAngularSpeed, 360.0f},
        {"PolicemanSettings.ArrestMoveSpeed", settings.PolicemanSettings.ArrestMoveSpeed, 0.0f},
        {"RunAwaySettings.Delay", settings.RunAwaySettings.Delay, 1.0f},
        {"RunnerSettings.MoveSpeed", settings.RunnerSettings.MoveSpeed, 0.0f},
        {"RunnerSettings.AngularSpeed", settings.RunnerSettings.AngularSpeed, 0.0f},
        {"RunnerSettings.ReverseAngularSpeed", settings.RunnerSettings.ReverseAngularSpeed, 0.0f},
        {"RunnerSettings.SlideSpeed", settings.RunnerSettings.SlideSpeed, 7.0f},
        {"PoliceFollowerSettings.MinDistance", settings.PoliceFollowerSettings.MinDistance, 1.0f},
        {"PoliceFollowerSettings.MaxDistance", settings.PoliceFollowerSettings.MaxDistance, 5.0f},
        {"PoliceFollowerSettings.FollowTime", settings.PoliceFollowerSettings.FollowTime, 3.0f},
        {"PoliceFollowerSettings.Speed", settings.PoliceFollowerSettings.Speed, 20.0f},
        {"PoliceFollowerSettings.AgentSize", settings.PoliceFollowerSettings.AgentSize, 1.0f},
        {"FailStateSettings.StopTime", settings.FailStateSettings.StopTime, 1.5f},
        {"FailStateSettings.StopDistance", settings.FailStateSettings.StopDistance, 10.0f},
        {"FailStateSettings.DelayBeforeScreen", settings.FailStateSettings.DelayBeforeScreen, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.name;
    }
    // These members are not floats, so they are checked outside the table.
    EXPECT_EQ(settings.PoliceFollowerSettings.BlockAngles, glm::vec3(0.0f));
    EXPECT_TRUE(settings.PoliceFollowerSettings.AgentsPerCircle.empty());
    EXPECT_TRUE(settings.PoliceFollowerSettings.Curve.Empty());
    EXPECT_FALSE(settings.LevelsSettings);
}

TEST_F(GameSettingsTest, ARecordReadsByTheGamesFieldNames)
{
    ks::testing::AssetFolder assets;
    // The settings name the catalogue by its file name, so both files are written before Instance
    // loads them. Keys follow the C++ member names letter for letter, ShakeFrequrency included.
    assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {
        "LevelsSettings": "Levels.asset",
        "PolicemanSettings": {"CatchTime": 4},
        "TrappedSettings": {"Blinks": 2, "ShakeFrequrency": 3.5, "BlinkColor": [1, 0, 0]}}})");
    assets.Write("resources/Levels.asset", R"({"type": "LevelsSettings", "fields": {"Levels": [
        {"Scene": "scenes/A.scene", "ThiefScene": "scenes/A_Thief.scene",
         "Location": "scenes/Loc.scene", "Score": 7}]}})");
    ks::Resources::SetRoot(assets.Path());
    const GameSettings& settings = GameSettings::Instance();
    EXPECT_FLOAT_EQ(settings.PolicemanSettings.CatchTime, 4.0f);
    EXPECT_FLOAT_EQ(settings.PolicemanSettings.AngularSpeed, 360.0f) << "siblings keep defaults";
    EXPECT_EQ(settings.TrappedSettings.Blinks, 2);
    EXPECT_FLOAT_EQ(settings.TrappedSettings.ShakeFrequrency, 3.5f);
    // Three numbers are enough for a colour: [1, 0, 0] reads back with alpha 1.
    EXPECT_EQ(settings.TrappedSettings.BlinkColor, ks::Color(1, 0, 0, 1));
    // ASSERT ends the test here, because the lines below dereference the reference and index its
    // first level.
    ASSERT_TRUE(settings.LevelsSettings);
    ASSERT_EQ(settings.LevelsSettings->Levels.size(), 1u);
    const LevelData& level = settings.LevelsSettings->Levels[0];
    EXPECT_EQ(level.ThiefScene.ScenePath(), "scenes/A_Thief.scene");
    EXPECT_EQ(level.Score, 7);
}

// The policemen's anger divides by CatchTime: a value of 0 or below is a
// fault of the data, named with its field.
TEST_F(GameSettingsTest, CatchTimeMustBeAboveZero)
{
    // Zero sits on the border and -2 beyond it; both are under the accepted minimum of 0.01.
    for (const char* json : {R"({"CatchTime": 0})", R"({"CatchTime": -2})"})
    {
        ks::ReadScope scope("GameSettings.asset");
        PolicemanSettings settings;
        try
        {
            ks::ReadJson(ks::Json::parse(json), settings, scope);
            // Reached only when ReadJson returns normally, so a value accepted by mistake cannot
            // pass unnoticed.
            ADD_FAILURE() << json << " was taken";
        }
        catch (const ks::DataError& fault)
        {
            // Searches for a part of the message, which leaves the text around it free to change
            // but pins the field name and the limit.
            EXPECT_NE(std::string(fault.what()).find("field \"CatchTime\": must be at least 0.01"),
                      std::string::npos)
                << fault.what();
        }
    }
    // The counterpart to the refusals: 0.5 is above 0.01 and must be stored unchanged.
    ks::ReadScope scope("GameSettings.asset");
    PolicemanSettings settings;
    ks::ReadJson(ks::Json::parse(R"({"CatchTime": 0.5})"), settings, scope);
    EXPECT_FLOAT_EQ(settings.CatchTime, 0.5f);
}

TEST_F(GameSettingsTest, SceneReferencesMustNameASceneFile)
{
    struct Case
    {
        const char* value;
        bool valid;
    };
    // A reference may be null, meaning no scene. Otherwise it must be a relative path with forward
    // slashes and a file name in front of ".scene". The refused rows each break one rule: no
    // extension, nothing before the extension, a leading slash, a backslash (the JSON escape
    // decodes to a single one), and a number instead of text.
    for (const Case& c :
         {Case{R"("scenes/Main.scene")", true}, Case{"null", true}, Case{R"("scenes/Main")", false},
          Case{R"("scenes/.scene")", false}, Case{R"("/abs/Main.scene")", false},
          Case{R"("a\\b.scene")", false}, Case{"3", false}})
    {
        ks::ReadScope scope("Levels.asset");
        ks::SceneReference reference;
        if (c.valid)
        {
            EXPECT_NO_THROW(ks::ReadJson(ks::Json::parse(c.value), reference, scope)) << c.value;
        }
        else
        {
            EXPECT_THROW(ks::ReadJson(ks::Json::parse(c.value), reference, scope), ks::DataError)
                << c.value;
        }
    }
}

// The shipped assets load whole and hold what the game's code expects of
// their values.
TEST_F(GameSettingsTest, ShippedAssetsLoadAndMeetTheGamesExpectations)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    // Checks each asset by itself first, so a broken file is reported with its own error text
    // before the values are compared.
    for (const std::string& path : ks::Resources::AssetPaths())
    {
        std::string error;
        EXPECT_TRUE(ks::Resources::Check(path, error)) << error;
    }
    const GameSettings& s = GameSettings::Instance();
    EXPECT_GT(s.StealingStateSettings.Time, 0.0f);
    EXPECT_GT(s.PolicemanSettings.CatchTime, 0.0f);
    EXPECT_GT(s.PolicemanSettings.ArrestMoveSpeed, 0.0f);
    EXPECT_FALSE(s.PolicemanSettings.FOVColor.ColorKeys().empty());
    // The curve's keys must span at least -180 to 180, so that an input in that range is never
    // beyond its ends.
    EXPECT_LE(s.PolicemanSettings.DeltaCurve.StartTime(), -180.0f);
    EXPECT_GE(s.PolicemanSettings.DeltaCurve.EndTime(), 180.0f);
    // Compares settings with each other instead of with fixed numbers: the values can be tuned
    // freely as long as this order holds.
    EXPECT_GT(s.RunnerSettings.MoveSpeed, s.MoveInCarSettings.CarMovingSpeed);
    EXPECT_GT(s.RunnerSettings.SlideSpeed, 0.0f);
    EXPECT_GT(s.MoveInCarSettings.StartCarDistance, s.MoveInCarSettings.MoveInCarDistance);
    EXPECT_GT(s.MoveInCarSettings.MoveInCarDistance, 0.0f);
    EXPECT_GE(s.TrappedSettings.Blinks, 1);
    for (float seconds : {s.TrappedSettings.BlinkTime, s.TrappedSettings.JumpDuration,
                          s.TrappedSettings.RotateTime, s.TrappedSettings.ShakeDuration})
    {
        EXPECT_GT(seconds, 0.0f);
    }
    // The curve has to run from 0 at time 0 to 1 at time 1; the values in between are left open.
    EXPECT_NEAR(s.LandingSettings.AccelerationCurve.Evaluate(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(s.LandingSettings.AccelerationCurve.Evaluate(1.0f), 1.0f, 1e-6f);
    ASSERT_TRUE(s.LevelsSettings);
    EXPECT_FALSE(s.LevelsSettings->Levels.empty());

    // This asset is not reached through GameSettings, so it is loaded by name. The null check must
    // stop the test before the pointer is used.
    const UI::BouncersSettings* bouncers =
        ks::Resources::Load<UI::BouncersSettings>("BouncersSettings.asset");
    ASSERT_NE(bouncers, nullptr);
    EXPECT_GT(bouncers->MoveTime, 0.0f);
    EXPECT_GT(bouncers->ScaleTime, 0.0f);
    // Sampled at the curve's own end time, which need not be 1; only the final value is fixed.
    EXPECT_NEAR(bouncers->MoveCurve.Evaluate(bouncers->MoveCurve.EndTime()), 1.0f, 1e-6f);
    EXPECT_FALSE(DebugSettings::Instance().IsEnable) << "the shipped game plays stored levels";
}

TEST_F(GameSettingsTest, TheValidatorFindsNoFaultInTheShippedData)
{
    // The folder is passed as an argument, so no root is set here. Printing the whole list shows
    // all the reported faults in one failure.
    const std::vector<std::string> faults = ks::ValidateAssets(KICKSTAND_ASSETS_DIR);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
