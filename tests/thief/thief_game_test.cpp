/*
 * Steps a loaded stage frame by frame and reads back the search-and-steal controller's state, its
 * current bicycle and the policemen's anger. The bicycle cases move the thief in and out of zones;
 * the police cases report sightings through the thief and let the catch routine turn them into
 * anger, which at full moves the root to Arresting. Expected values come from counting frames of
 * DT, so the number of frames run matters. The scene-fault case differs in rewriting the scene
 * file before the level loads.
 */
#include "thief/thief_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player_data.h"
#include "thief/arresting.h"
#include "thief_stage_fixture.h"

namespace
{

using States = Thief::ThiefGame::States;
using Thief::GameStates;
using thief_testing::ThiefStageFixture;

constexpr float DT = 1.0f / 60.0f;
// Must equal CatchTime in the fixture's settings, or the expected anger values no longer match.
constexpr float CATCH_TIME = 2.0f;

class ThiefGameTest : public ThiefStageFixture
{
protected:
    void SetUp() override { StartLevel(); }
};

// A stealable bicycle authored with coins instead of experience: the theft
// goes ahead, and the one line names the scene, the bicycle and the field.
class ThiefGameSceneFaultTest : public ThiefStageFixture
{
};

TEST_F(ThiefGameSceneFaultTest, ABicycleWithoutExperienceIsStolenAndNamedWhereItIsAuthored)
{
    std::string scene = thief_testing::THIEF_STAGE_SCENE;
    const std::string experience = R"("reward": {"ExpReward": {"Exp": 10}})";
    // Guards the replace below: if the scene text is reworded, the test stops here instead of
    // std::string::replace throwing on npos.
    ASSERT_NE(scene.find(experience), std::string::npos);
    scene.replace(scene.find(experience), experience.size(),
                  R"("reward": {"CoinsReward": {"Count": 10}})");
    // Has to come before StartLevel, which loads the file.
    assets.Write("scenes/Level_1_Thief.scene", scene);
    StartLevel();
    Walk(Bike("Red").GetTransform().Position());
    ASSERT_TRUE(runner.RunUntil([&] { return RunAwayStandIn().entered > 0; }, 200));
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{
                  "assets/scenes/Level_1_Thief.scene: object \"Red\": component Bicycle: field "
                  "\"reward\": no experience reward to credit"});
}

TEST_F(ThiefGameTest, TheCharacterLevelDecidesBetweenStealingAndTheNotice)
{
    struct Case
    {
        int characterLevel;
        const char* bike;  // Red is level 1, Blue level 3
        States expected;
    };
    const Case cases[] = {
        {3, "Blue", States::Stealing},              // equal steals
        {2, "Blue", States::NearHighLevelBicycle},  // one below gets the notice
        {1, "Red", States::Stealing},
        {5, "Red", States::Stealing},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.bike) + " at character level " +
                     std::to_string(c.characterLevel));
        PlayerData::Instance().SetCurrentCharacterLevel(c.characterLevel);
        Walk(Bike(c.bike).GetTransform().Position());
        EXPECT_EQ(Game().CurrentState(), c.expected);
        EXPECT_EQ(Game().CurrentBike(), &Bike(c.bike));
        // The origin is outside both zones, so the next case begins with a fresh entry; staying
        // put would give two Blue cases in a row no new contact.
        Walk({0, 0, 0});
        EXPECT_EQ(Game().CurrentState(), States::Searching);
        EXPECT_EQ(Game().CurrentBike(), nullptr);
    }
}

TEST_F(ThiefGameTest, OverlappingZonesCountOnlyTheFirstUntilTheThiefStepsOutAndBackIn)
{
    // Blue's zone (x 4.5 .. 6.5 for the thief's volume) overlaps Red's (2.5 .. 5.5).
    Bike("Blue").GetTransform().SetPosition({5.5f, 0, 0});
    // The volumes touch when the centres are within 1 + 0.5 = 1.5. At x 4.8 the thief is 0.8 from
    // Red and 0.7 from Blue, so in both; at 6.5 he is 2.5 from Red and 1.0 from Blue, so in Blue
    // alone.
    Walk({3, 0, 0});
    ASSERT_EQ(Game().CurrentState(), States::Stealing);
    Walk({4.8f, 0, 0});
    EXPECT_EQ(Game().CurrentBike(), &Bike("Red")) << "entering Blue while stealing is not seen";
    Walk({3.6f, 0, 0});
    EXPECT_EQ(Game().CurrentState(), States::Stealing) << "leaving Blue, not the current bike";
    EXPECT_EQ(Game().CurrentBike(), &Bike("Red"));

    Walk({4.8f, 0, 0});
    Walk({6.5f, 0, 0});
    EXPECT_EQ(Game().CurrentState(), States::Searching) << "out of Red, still inside Blue";
    // Lasting contact must not pass for an entry, however many frames go by.
    Frames(5);
    EXPECT_EQ(Game().CurrentState(), States::Searching);

    Walk({9, 0, 0});
    Walk({6.5f, 0, 0});
    EXPECT_EQ(Game().CurrentState(), States::NearHighLevelBicycle) << "re-entered Blue";
    EXPECT_EQ(Game().CurrentBike(), &Bike("Blue"));
}

TEST_F(ThiefGameTest, AngerRisesOverCatchTimeSeenAndFallsOverItsInverseUnseen)
{
    Policeman& cop = Cop("Cop A");
    Seen(cop, true);
    Frames(60);
    // 60 frames are 1 s, half of the catch time, so anger is 0.5.
    EXPECT_NEAR(cop.Angry(), 60 * DT / CATCH_TIME, 1e-4f);
    EXPECT_EQ(Cop("Cop B").Angry(), 0.0f);

    Seen(cop, false);
    cop.SetAngry(1.0f);
    Frames(15);
    // Unseen, anger falls by 2 * DT a frame: 15 frames take it from 1 to 0.5, the next 15 to 0.
    EXPECT_NEAR(cop.Angry(), 1.0f - 15 * CATCH_TIME * DT, 1e-4f);
    Frames(15);
    EXPECT_NEAR(cop.Angry(), 0.0f, 1e-4f) << "1 / CatchTime = 0.5 s from full to calm";
    EXPECT_EQ(Root().CurrentState(), GameStates::Game) << "full anger unseen is no catch";

    Seen(cop, true);
    int frames = 0;
    // From calm this takes about 120 frames; the cap of 300 ends the loop if no catch comes.
    while (Root().CurrentState() == GameStates::Game && frames < 300)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(Root().CurrentState(), GameStates::Arresting);
    // The slack of one and a half frames allows for float steps of 1/120 summing to just under 1
    // at frame 120.
    EXPECT_NEAR(static_cast<float>(frames) * DT, CATCH_TIME, 1.5f * DT);
    EXPECT_EQ(cop.Angry(), 1.0f);
}

TEST_F(ThiefGameTest, OnATieTheEarlierPolicemanCatchesAndTheLaterIsNotUpdated)
{
    Seen(Cop("Cop A"), true);
    Seen(Cop("Cop B"), true);
    // One seen frame adds 1/120, about 0.0083, so either policeman would pass 1 on this frame; the
    // order of updating decides.
    Cop("Cop A").SetAngry(0.995f);
    Cop("Cop B").SetAngry(0.995f);
    Frames(1);
    EXPECT_EQ(Root().CurrentState(), GameStates::Arresting);
    EXPECT_EQ(Cop("Cop A").Angry(), 1.0f);
    EXPECT_FLOAT_EQ(Cop("Cop B").Angry(), 0.995f);
    auto arrest =
        std::dynamic_pointer_cast<Thief::Arresting::EnterData>(ArrestingStandIn().lastData);
    ASSERT_NE(arrest, nullptr);
    EXPECT_EQ(arrest->Policeman.Get(), &Cop("Cop A"));
}

TEST_F(ThiefGameTest, TheFirstCatchStepRunsInsideTheEntryAndCalmsEveryone)
{
    Game().OnExited();
    Cop("Cop A").SetAngry(0.5f);
    Game().OnEntered(nullptr);
    // No frame has run since the entry, so the drop of 2/60 to about 0.467 can come only from
    // OnEntered itself. Cop B, already calm, stays at 0 and does not go negative.
    EXPECT_NEAR(Cop("Cop A").Angry(), 0.5f - CATCH_TIME * DT, 1e-5f);
    EXPECT_EQ(Cop("Cop B").Angry(), 0.0f);
}

TEST_F(ThiefGameTest, EnteringAgainWithoutAnExitKeepsASingleCatchRoutine)
{
    Game().OnEntered(nullptr);
    Seen(Cop("Cop A"), true);
    Frames(30);
    // One routine gives 0.25 after 30 frames; a second one running alongside would double it.
    EXPECT_NEAR(Cop("Cop A").Angry(), 30 * DT / CATCH_TIME, 1e-4f);
}

TEST_F(ThiefGameTest, AReportFromAConeOfNoListedPolicemanIsIgnored)
{
    ks::SceneObject& stray = ks::SceneObject::Create("Stray Cone");
    auto& cone = stray.AddComponent<FieldOfView>();
    Thief().OnFOVEnter(cone);
    Frames(30);
    EXPECT_EQ(Root().CurrentState(), GameStates::Game);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());

    // The catch routine is still running for the listed police.
    Seen(Cop("Cop B"), true);
    // 0.99 becomes about 0.998 after one frame and passes 1 on the second, hence two frames.
    Cop("Cop B").SetAngry(0.99f);
    Frames(2);
    EXPECT_EQ(Root().CurrentState(), GameStates::Arresting);
}

TEST_F(ThiefGameTest, ConeReportsAreIgnoredOnceTheControllerHasExited)
{
    Root().OnExited();
    Seen(Cop("Cop A"), true);
    Cop("Cop A").SetAngry(0.5f);
    Frames(10);
    // A live routine would have moved the value either way in 10 frames: up by about 0.083 or down
    // by about 0.333.
    EXPECT_EQ(Cop("Cop A").Angry(), 0.5f) << "no catch routine, no listening";
    EXPECT_FALSE(Thief::Events::Instance().StartCatch.HasListeners());
    EXPECT_FALSE(Thief::Events::Instance().TriggerEntered.HasListeners());
}

}  // namespace
