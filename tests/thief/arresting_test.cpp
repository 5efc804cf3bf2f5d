/*
 * Plays a level with a thief, one policeman and the arrest stage, and checks the arrest from the
 * catch to the failed level. The fixture writes the settings and scenes, Caught starts the game
 * and brings the stage into Arresting, and UntilArrived runs on until the policeman stands beside
 * the thief. Tests call the two in that order, then step frames through the scuffle. The actors
 * are looked up in the running scene at each use, so the checks follow whichever level is loaded.
 */
#include "thief/arresting.h"

#include <gtest/gtest.h>

#include "actors/player_controller.h"
#include "actors/policeman.h"
#include "actors/thief_player.h"
#include "game/game_root.h"
#include "game/game_settings.h"
#include "game/heard_sounds.h"
#include "game/shell_fixture.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/haptics/haptics.h"
#include "platform/math/rotation.h"
#include "stage_scene.h"
#include "thief/thief_stage_root.h"

namespace
{

using Thief::Arresting;
using Thief::ThiefStageRoot;

// The thief at the origin and one policeman 10 units due east of him, who
// runs at 10 units a second once he has caught him. The arrest camera is
// off; its group holds three stale members; the scuffle cloud floats at
// height 0.4.
const std::string THIEF_SCENE =
    R"({"objects": [)" +
    thief_testing::StageObject(R"({"type": "RunAway"})", R"({"type": "Arresting", "fields": {
        "arrestingCamera": "Arrest Camera", "fightingVfx": "Scuffle",
        "targetGroup": "Arrest Group"}})") +
    R"(,
  {"name": "Camera Rig", "components": [{"type": "PlayerFollower"}]},
  {"name": "Arrest Camera", "active": false},
  {"name": "Arrest Group", "components": [{"type": "CameraTargetGroup", "fields": {"targets": [
     {"transform": "Camera Rig"}, {"transform": "Thief", "weight": 0.1}, {"transform": "Scuffle"}]}}]},
  {"name": "Scuffle", "position": [-3, 0.4, 7], "components": [
     {"type": "ParticleEffect", "fields": {"effect": {"looping": true}}}]},
  {"name": "Controller", "components": [{"type": "PlayerController"}]},
  {"name": "Thief", "components": [{"type": "ThiefPlayer"}]},
  {"name": "Cop", "position": [10, 0, 0], "components": [
     {"type": "Policeman", "fields": {"fieldOfView": "Cop/Cone"}}],
   "children": [{"name": "Cone", "active": false, "components": [{"type": "FieldOfView"}]}]}
]})";

class ArrestingTest : public shell_test::ShellFixture
{
protected:
    // StartGame, called from Caught, needs these assets on disk, so they are written here, ahead
    // of any test body.
    ArrestingTest()
    {
        // A catch takes 0.05 s, 3 frames at 60 a second, which keeps the wait in Caught short.
        assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {
            "LevelsSettings": "LevelsSettings.asset",
            "PolicemanSettings": {"CatchTime": 0.05, "ArrestMoveSpeed": 10}}})");
        WriteLevels(1);
        assets.Write("scenes/Level_1_Thief.scene", THIEF_SCENE);
        assets.Write(
            "scenes/Level_1.scene",
            R"({"objects": [{"name": "Runner", "components": [{"type": "FakeRunnerStage"}]}]})");
        assets.Write("scenes/Main.scene",
                     R"({"objects": [{"name": "Game", "components": [{"type": "GameRoot"}]}]})");
    }

    // Starts the level and lets the policeman's cone see the thief until he
    // is caught: the stage is in Arresting when this returns.
    void Caught()
    {
        StartGame();
        // The sighting is reported by hand, so the catch does not depend on the cone's shape or on
        // where the thief stands.
        Thief().OnFOVEnter(*Cop().GetFieldOfView());
        ASSERT_TRUE(runner.RunUntil(
            []
            { return ThiefStageRoot::Instance().CurrentState() == Thief::GameStates::Arresting; },
            10));
    }

    // Runs until the policeman has arrived (his "Run" flag is off again).
    void UntilArrived()
    {
        // Arrival is judged by position: the policeman stops 1.5 units short of the thief at the
        // origin, so from x 10 he runs 8.5 units, which at 10 units a second is 0.85 s or about 51
        // frames.
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                return glm::distance(Cop().GetTransform().Position(), glm::vec3(1.5f, 0, 0)) <
                       1e-3f;
            },
            60));
    }

    static ks::Transform& Object(const char* name)
    {
        // Passing true also finds objects that are switched off, as the arrest camera is until the
        // catch.
        return ks::FindObject(name, true)->GetTransform();
    }
    // Looked up anew on each call: a reference kept across a restart would point into the level
    // that is gone.
    static ThiefPlayer& Thief() { return *ks::FindFirstOfType<ThiefPlayer>(); }
    static Policeman& Cop() { return *ks::FindObject("Cop")->GetComponent<Policeman>(); }
    static ks::ParticleEffect& Scuffle()
    {
        return *ks::FindObject("Scuffle")->GetComponent<ks::ParticleEffect>();
    }
    static bool InControl()
    {
        return ks::FindFirstOfType<PlayerController>()->Current() != nullptr;
    }
};

TEST_F(ArrestingTest, ThePolicemanStopsShortAndTheThiefEndsFacingAwayFromHim)
{
    Caught();
    EXPECT_FALSE(InControl());
    EXPECT_TRUE(Object("Arrest Camera").GetObject().ActiveSelf());
    const auto& group = ks::FindFirstOfType<ks::CameraTargetGroup>()->targets;
    // ASSERT ends the test here if stale members were kept or one is lacking, since the lines
    // below index both entries.
    ASSERT_EQ(group.size(), 2u) << "exactly the thief and the policeman";
    EXPECT_EQ(group[0].transform.Get(), &Thief().GetTransform());
    EXPECT_FLOAT_EQ(group[0].weight, 0.7f);
    EXPECT_FLOAT_EQ(group[0].radius, 0.0f);
    EXPECT_EQ(group[1].transform.Get(), &Cop().GetTransform());
    EXPECT_FLOAT_EQ(group[1].weight, 0.3f);
    EXPECT_FLOAT_EQ(group[1].radius, 0.0f);

    UntilArrived();
    // The thief at x 0 and the policeman at x 1.5 give x 0.75; of its authored place (-3, 0.4, 7)
    // the cloud keeps just the height.
    EXPECT_NEAR(glm::distance(Object("Scuffle").Position(), glm::vec3(0.75f, 0.4f, 0)), 0.0f, 1e-4f)
        << "halfway on the ground plane, at the cloud's own height";
    EXPECT_TRUE(Scuffle().IsEmitting());
    // The turn belongs to the end of the scuffle, so he still has his starting yaw here.
    EXPECT_NEAR(ks::ToEuler(Thief().GetTransform().Rotation()).y, 0.0f, 1e-3f);

    // The scuffle lasts 90 frames: 89 must leave everything as it was and the 90th must end it, so
    // a shift of a single frame in the timing fails here.
    Frames(89);
    EXPECT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::Arresting);
    EXPECT_TRUE(Scuffle().IsEmitting());
    Frames(1);  // 1.5 s after arriving
    EXPECT_NEAR(ks::ToEuler(Thief().GetTransform().Rotation()).y, 270.0f, 1e-3f) << "faces west";
    EXPECT_FALSE(Scuffle().IsEmitting());
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Fail);
    EXPECT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::Exit)
        << "Fail, then the root's exit";
    EXPECT_FALSE(InControl()) << "leaving the stage gives no control back";
    EXPECT_TRUE(Object("Arrest Camera").GetObject().ActiveSelf());
}

// The scuffle is the arrest the player feels: one pulse as it starts.
TEST_F(ArrestingTest, TheScuffleVibratesOnceAsItStarts)
{
    // Made before the catch, so that a pulse during the run-up would be recorded and fail the
    // first check.
    ks::NullHaptics haptics;
    Caught();
    EXPECT_TRUE(haptics.Pulses().empty()) << "not while the policeman runs up";
    UntilArrived();
    // The fixture's settings asset gives no haptics values, so the expected pulse is read from the
    // loaded settings instead of being written as numbers.
    const HapticsSettings& tuned = GameSettings::Instance().HapticsSettings;
    EXPECT_EQ(haptics.Pulses(),
              (std::vector<ks::HapticPulse>{{tuned.ArrestSeconds, tuned.ArrestStrength}}));
    // 2 s runs past the 1.5 s scuffle and the failure that ends it, so a second pulse at either
    // would be counted.
    Frames(120);
    EXPECT_EQ(haptics.Pulses().size(), 1u);
}

TEST_F(ArrestingTest, ARestartDuringTheScuffleTouchesNothingThatIsGone)
{
    Caught();
    UntilArrived();
    // Half a second into the scuffle, which leaves 60 frames of it still to come when the restart
    // is requested.
    Frames(30);
    GameRoot::Instance().Fire(GameRoot::Triggers::RestartRequest);
    Frames(4);
    ASSERT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::Game)
        << "a fresh level";
    // Twice what the old scuffle had left. Had it lived on, it would have turned the new thief to
    // 270 degrees and failed the new level by now.
    Frames(120);
    EXPECT_EQ(ThiefStageRoot::Instance().CurrentState(), Thief::GameStates::Game);
    EXPECT_NE(GameRoot::Instance().CurrentState(), GameRoot::States::Fail);
    EXPECT_NEAR(ks::ToEuler(Thief().GetTransform().Rotation()).y, 0.0f, 1e-3f)
        << "the new thief is not turned";
    EXPECT_FALSE(Scuffle().IsEmitting());
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

TEST_F(ArrestingTest, TheCatchStingsAndTheScuffleSoundsBetweenThePolicemanAndTheThief)
{
    // The sounds are put in place and the listener is made before the level starts, since the
    // sting plays during Caught.
    game_test::HeardSounds::ShipSoundsInto(assets);
    ks::Resources::SetRoot(assets.Path());
    game_test::HeardSounds heard{engine};
    Caught();
    ASSERT_EQ(heard.Plays("alarm_sting").size(), 1u);
    EXPECT_EQ(heard.Plays("arrest_scuffle").size(), 0u);
    UntilArrived();
    const auto scuffles = heard.Plays("arrest_scuffle");
    ASSERT_EQ(scuffles.size(), 1u);
    // The midpoint on all three axes, (0.75, 0, 0): the sound sits on the ground, unlike the cloud
    // at height 0.4.
    const glm::vec3 between =
        (Thief().GetTransform().Position() + Cop().GetTransform().Position()) * 0.5f;
    EXPECT_NEAR(glm::distance(scuffles[0].params.position, between), 0.0f, 1e-4f);
    Frames(90);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Fail);
    EXPECT_EQ(heard.Plays("fail_jingle").size(), 1u);
}

}  // namespace
