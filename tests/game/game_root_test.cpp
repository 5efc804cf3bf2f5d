#include "game/game_root.h"

#include <gtest/gtest.h>

#include "game/player_data.h"
#include "platform/animation/animator.h"
#include "platform/input/input_frame_step.h"
#include "platform/input/input_system.h"
#include "platform/interface/rect_transform.h"
#include "shell_fixture.h"

namespace
{

using shell_test::FakePoliceChase;
using shell_test::FakeRunnerStage;
using shell_test::FakeThiefStage;
using States = GameRoot::States;
using Triggers = GameRoot::Triggers;

// The counters sit in the in-game interface, so that the win moves them to
// the canvas, in front of the result screen. The in-game interface is inset
// from the canvas and the counters are laid out in it by their corners, so
// that a move that forgot their screen place would show.
constexpr const char* MAIN_SCENE = R"({"objects": [
  {"name": "Game", "components": [{"type": "GameRoot", "fields": {
    "inGameUI": "Canvas/InGame", "winScreen": "Canvas/Win", "loseUI": "Canvas/Lose",
    "tapToStartTutorial": "Canvas/InGame/Hint", "joystickGroup": "Canvas/InGame/Stick",
    "Joystick": "Canvas/InGame/Stick", "expRewardCollector": "Canvas/InGame/Exp",
    "coinsCollector": "Canvas/InGame/Coins", "startCamera": "Start Camera"}}]},
  {"name": "Start Camera", "components": [{"type": "VirtualCamera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "InGame", "components": [{"type": "RectTransform", "fields": {
      "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -100]}}], "children": [
      {"name": "Exp", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-50, -75]}},
        {"type": "UIActivator"}, {"type": "ExpRewardCollector"}]},
      {"name": "Coins", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0.8], "anchorMax": [0.5, 1], "sizeDelta": [-20, -10]}}, {"type": "Text"},
                                       {"type": "CoinsRewardCollector", "fields": {"label": "Canvas/InGame/Coins"}}]},
      {"name": "Hint", "active": false},
      {"name": "Stick", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
                                       {"type": "Joystick"}]}]},
    {"name": "Win", "active": false, "components": [{"type": "WinScreen", "fields": {
      "xpCount": "Canvas/Win/Xp", "goldCount": "Canvas/Win/Gold"}}], "children": [
      {"name": "Xp", "components": [{"type": "Text"}]},
      {"name": "Gold", "components": [{"type": "Text"}]}]},
    {"name": "Lose", "active": false}]}
]})";

class GameRootTest : public shell_test::ShellFixture
{
protected:
    GameRootTest()
    {
        assets.Write("scenes/Main.scene", MAIN_SCENE);
        WriteLevels(2);
    }

    GameRoot& Root() { return GameRoot::Instance(); }
    FakeThiefStage& Thief() { return *ks::FindFirstOfType<FakeThiefStage>(); }
    FakeRunnerStage& Runner() { return *ks::FindFirstOfType<FakeRunnerStage>(); }
    Thief::Bicycle& Bicycle(const char* name)
    {
        return *ks::FindObject(name)->GetComponent<Thief::Bicycle>();
    }
    ks::SceneObject& Object(const char* name) { return *ks::FindObject(name, true); }
    // The thief stage hands over a bicycle.
    void StealBicycle(const char* name)
    {
        Thief().exitBicycle = ks::Ref<Thief::Bicycle>(&Bicycle(name));
        Root().Fire(Triggers::BikeStolen);
    }
    std::string SavedName() const { return store.ReadText("SavedBicycleName", ""); }

    ks::InputSystem input;
    ks::InputFrameStep inputStep{engine, input};
};

TEST_F(GameRootTest, WithoutAChosenLevelNothingStarts)
{
    engine.Scenes().LoadSceneAsync("Main");
    Frames(2);
    EXPECT_EQ(Root().CurrentState(), States::Default);
    EXPECT_FALSE(Object("Hint").ActiveSelf());
    EXPECT_TRUE(AnalyticsLines().empty());
}

// Start: the level starts, the hint shows, GameInit moves on to the thief
// stage; the start camera stands on the thief; the coin counter shows the
// stored balance.
TEST_F(GameRootTest, StartEntersTheThiefStageWithTheHint)
{
    store.WriteInt("Coins", 42);
    StoreLevel(2);
    StartGame();
    EXPECT_EQ(Root().CurrentState(), States::Thief);
    EXPECT_EQ(Thief().entered, 1);
    EXPECT_TRUE(Object("Hint").ActiveSelf());
    EXPECT_FLOAT_EQ(Object("Stick").GetComponent<ks::CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(Object("Start Camera").GetTransform().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(Object("Coins").GetComponent<RewardSystem::CoinsRewardCollector>()->CurrentCoins(),
              42);
    EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{
                  R"({"event":"level_start","level":"2","lose_streak":0,"level_count":1})"});
    EXPECT_TRUE(log.Contains("CURRENT STATE Thief"));
}

// The hint waits for a push of at least 0.2: 0.19 keeps it, exactly 0.2 ends
// it and makes the joystick opaque again.
TEST_F(GameRootTest, TutorialHintEndsAtAPushOfExactlyTwoTenths)
{
    StartGame();
    input.GamepadStick({0.19f, 0.0f});
    Frames(5);
    EXPECT_TRUE(Object("Hint").ActiveSelf());
    input.GamepadStick({0.0f, 0.2f});
    Frames(2);
    EXPECT_FALSE(Object("Hint").ActiveSelf());
    EXPECT_FLOAT_EQ(Object("Stick").GetComponent<ks::CanvasGroup>()->alpha, 1.0f);
}

// The road through the win: the stolen bicycle reaches the runner stage;
// 500 ms after Win the level is advanced, the result screen shows the tallies
// and the counters move in front of it, the experience bar shown again. A
// second Win does nothing more.
TEST_F(GameRootTest, WinAdvancesTheLevelAndShowsTheResult)
{
    StoreLevel(1);
    StartGame();
    StealBicycle("Blue");
    EXPECT_EQ(Root().CurrentState(), States::Runner);
    ASSERT_NE(Runner().enterData, nullptr);
    EXPECT_EQ(Runner().enterData->Bicycle.Get(), &Bicycle("Blue"));

    Root().AddCoin(3, {0, 0, 0});
    Root().AddExp(std::make_shared<RewardSystem::ExpReward>(4), {0, 0, 0});
    ks::RectTransform& expRect = *Object("Exp").GetComponent<ks::RectTransform>();
    ks::RectTransform& coinsRect = *Object("Coins").GetComponent<ks::RectTransform>();
    const ks::ScreenRect expBefore = expRect.Rect();
    const ks::ScreenRect coinsBefore = coinsRect.Rect();
    Object("Exp").SetActive(false);  // the runner stage hides the bar for the ride
    Root().Fire(Triggers::Win);
    EXPECT_EQ(Root().CurrentState(), States::Win);
    Frames(29);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);
    EXPECT_TRUE(Object("InGame").ActiveSelf());
    Frames(1);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);
    EXPECT_FALSE(Object("InGame").ActiveSelf());
    EXPECT_TRUE(Object("Win").ActiveSelf());
    EXPECT_EQ(Object("Gold").GetComponent<ks::Text>()->text, "3");
    EXPECT_EQ(Object("Xp").GetComponent<ks::Text>()->text, "4");
    ks::Transform& canvas = Object("Canvas").GetTransform();
    EXPECT_EQ(Object("Exp").GetTransform().Parent(), &canvas);
    EXPECT_EQ(Object("Coins").GetTransform().Parent(), &canvas);
    EXPECT_EQ(&canvas.GetChild(canvas.ChildCount() - 1), &Object("Coins").GetTransform());
    EXPECT_TRUE(Object("Exp").ActiveInHierarchy()) << "the bar's show animation brings it back";
    // Moved in front, not elsewhere: each counter covers the same pixels.
    for (const auto& [rect, before] :
         {std::pair{&expRect, expBefore}, std::pair{&coinsRect, coinsBefore}})
    {
        const ks::ScreenRect after = rect->Rect();
        for (const auto& [now, then] :
             {std::pair{after.min, before.min}, std::pair{after.max, before.max}})
        {
            EXPECT_NEAR(now.x, then.x, 1e-3f) << rect->GetObject().Name();
            EXPECT_NEAR(now.y, then.y, 1e-3f) << rect->GetObject().Name();
        }
    }

    Root().Fire(Triggers::Win);
    Frames(40);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);
    EXPECT_EQ(
        AnalyticsLines(),
        (std::vector<std::string>{
            R"({"event":"level_start","level":"1","lose_streak":0,"level_count":1})",
            R"({"event":"level_finish","level":"1","score":0,"win":true,"lose_streak":0,"level_count":1})"}));
}

// A fail in the runner stage saves the bicycle's name; the restart reloads
// "Loading", skips the thief stage, seats the thief on that bicycle at the
// start point, fills the experience bar from the stored progress and clears
// the name; a second runner fail saves it again.
// The ride steers by dragging anywhere: the joystick is drawn in the thief
// stage only, on both roads into the runner stage.
TEST_F(GameRootTest, TheJoystickShowsInTheThiefStageAndHidesForTheRide)
{
    StartGame();
    EXPECT_TRUE(Object("Stick").ActiveSelf());
    StealBicycle("Blue");
    EXPECT_EQ(Root().CurrentState(), States::Runner);
    EXPECT_FALSE(Object("Stick").ActiveSelf());
    Root().Fire(Triggers::Fail);
    Root().Restart();
    Frames(4);
    ASSERT_EQ(Root().CurrentState(), States::Runner) << "the restart shortcut";
    EXPECT_FALSE(Object("Stick").ActiveSelf());
    Root().Fire(Triggers::Fail);
    store.WriteText(GameRoot::SAVED_BICYCLE_KEY, "");
    Root().Restart();
    Frames(4);
    ASSERT_EQ(Root().CurrentState(), States::Thief);
    EXPECT_TRUE(Object("Stick").ActiveSelf());
}

TEST_F(GameRootTest, RunnerFailRestartsOnTheSavedBicycle)
{
    StartGame();
    StealBicycle("Blue");
    Root().Fire(Triggers::Fail);
    EXPECT_EQ(Root().CurrentState(), States::Fail);
    EXPECT_FALSE(Object("InGame").ActiveSelf());
    EXPECT_TRUE(Object("Lose").ActiveSelf());
    EXPECT_EQ(SavedName(), "Blue");

    store.WriteInt("CharacterLevel", 3);
    store.WriteInt("Exp", 7);
    Root().Restart();
    EXPECT_EQ(Root().CurrentState(), States::Restart);
    Frames(4);
    EXPECT_EQ(Root().CurrentState(), States::Runner);
    // The thief stage, which fills the experience bar, never ran: the
    // shortcut fills it from the stored progress instead.
    const auto& expBar = *Object("Exp").GetComponent<RewardSystem::ExpRewardCollector>();
    EXPECT_EQ(expBar.CurrentLevel(), 3);
    EXPECT_EQ(expBar.CurrentExp(), 7);
    EXPECT_EQ(expBar.MaxExp(), 30);
    EXPECT_EQ(Thief().entered, 0);
    Thief::Bicycle& blue = Bicycle("Blue");
    EXPECT_EQ(blue.Circle->GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(Bicycle("Red").Circle->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(blue.GetTransform().Position(), glm::vec3(0, 0, 40));
    EXPECT_EQ(Thief().seatedOn.Get(), &blue);
    EXPECT_EQ(Thief().PlayerObject().GetComponent<ks::Animator>()->CurrentState(), "Riding");
    EXPECT_TRUE(Thief().cameraFollow);
    EXPECT_FALSE(Thief().playerControl);
    EXPECT_EQ(ks::FindFirstOfType<FakePoliceChase>()->added, 1);
    EXPECT_EQ(Runner().enterData->Bicycle.Get(), &blue);
    EXPECT_EQ(SavedName(), "");
    // The hint of the level start stays: the thief state never ran.
    EXPECT_TRUE(Object("Hint").ActiveSelf());

    Root().Fire(Triggers::Fail);
    EXPECT_EQ(SavedName(), "Blue");
    EXPECT_EQ(AnalyticsLines().size(), 4u);
}

TEST_F(GameRootTest, UnknownSavedBicycleFallsBackToTheFirst)
{
    store.WriteText("SavedBicycleName", "Gone");
    StartGame();
    EXPECT_EQ(Root().CurrentState(), States::Runner);
    EXPECT_EQ(Thief().seatedOn.Get(), &Bicycle("Red"));
    EXPECT_EQ(Bicycle("Red").GetTransform().Position(), glm::vec3(0, 0, 40));
    EXPECT_EQ(Bicycle("Blue").GetTransform().Position(), glm::vec3(-5, 0, 5));
}

// With nothing to ride, the shortcut gives way: this attempt starts with the
// thief stage, the name is cleared, and one line says why.
TEST_F(GameRootTest, ASavedNameWithNoBicycleToRideStartsWithTheThiefStage)
{
    std::string noBicycles = shell_test::THIEF_SCENE;
    const std::string listed = R"("bicycles": ["Red", "Blue"])";
    noBicycles.replace(noBicycles.find(listed), listed.size(), R"("bicycles": [])");
    assets.Write("scenes/Level_1_Thief.scene", noBicycles);
    ks::Resources::SetRoot(assets.Path());
    store.WriteText("SavedBicycleName", "Blue");
    StartGame();
    EXPECT_EQ(Root().CurrentState(), States::Thief);
    EXPECT_EQ(Thief().entered, 1);
    EXPECT_EQ(Runner().entered, 0);
    EXPECT_EQ(SavedName(), "");
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{
                  "assets/scenes/Level_1_Thief.scene: object \"Thief Stage\": component "
                  "FakeThiefStage: the thief stage has no bicycle to start the runner stage on"});
}

// A fail in the thief stage saves nothing, so the next attempt starts there.
TEST_F(GameRootTest, ThiefFailLeavesTheSavedNameEmpty)
{
    StartGame();
    Root().Fire(Triggers::Fail);
    EXPECT_EQ(Root().CurrentState(), States::Fail);
    EXPECT_EQ(SavedName(), "");
    Root().Fire(Triggers::Fail);
    EXPECT_EQ(AnalyticsLines().size(), 2u);
    Root().Restart();
    Frames(4);
    EXPECT_EQ(Root().CurrentState(), States::Thief);
}

TEST_F(GameRootTest, StolenBicycleMayBeNone)
{
    StartGame();
    Thief().exitBicycle = {};
    Root().Fire(Triggers::BikeStolen);
    ASSERT_NE(Runner().enterData, nullptr);
    EXPECT_EQ(Runner().enterData->Bicycle.Get(), nullptr);
    Root().Fire(Triggers::Fail);
    EXPECT_EQ(SavedName(), "");
}

TEST_F(GameRootTest, TriggerOutsideItsStateIsLoggedAndIgnored)
{
    StartGame();
    Root().Fire(Triggers::Fail);
    Root().Fire(Triggers::BikeStolen);
    EXPECT_EQ(Root().CurrentState(), States::Fail);
    EXPECT_TRUE(log.Contains("'BikeStolen' trigger is not configured for 'Fail' state."));
}

// Each level-up spends the threshold of the level being left (level x 10).
TEST_F(GameRootTest, ExperienceLevelsTheCharacterUp)
{
    StartGame();
    struct Case
    {
        int level, exp, reward;
        int levelAfter, expAfter;
    };
    const Case cases[] = {
        {1, 0, 35, 3, 5}, {1, 0, 9, 1, 9}, {1, 0, 10, 2, 0}, {2, 5, 15, 3, 0}, {3, 0, 29, 3, 29},
        // Stored values as large as the type allows stop at the top instead
        // of wrapping negative.
        {INT32_MAX, INT32_MAX - 1, 5, INT32_MAX, 0},
        {214748364, 2147483630, 20, 214748365, 7},
    };
    int collected = 0;
    for (const Case& c : cases)
    {
        store.WriteInt("CharacterLevel", c.level);
        store.WriteInt("Exp", c.exp);
        Root().AddExp(std::make_shared<RewardSystem::ExpReward>(c.reward), {0, 0, 0});
        collected += c.reward;
        EXPECT_EQ(PlayerData::Instance().CurrentCharacterLevel(), c.levelAfter) << c.reward;
        EXPECT_EQ(PlayerData::Instance().CurrentExp(), c.expAfter) << c.reward;
    }
    EXPECT_EQ(Root().ExpCollected(), collected);
}

TEST_F(GameRootTest, CoinsAddToTheAttemptAndTheStoredBalance)
{
    store.WriteInt("Coins", 10);
    StartGame();
    Root().AddCoin(2, {0, 0, 0});
    Root().AddCoin(5, {0, 0, 0});
    EXPECT_EQ(Root().CoinsCollected(), 7);
    EXPECT_EQ(PlayerData::Instance().Coins(), 17);
}

// One more win or coin at the top of the range stays there; it once wrapped
// to -2147483648.
TEST_F(GameRootTest, LevelAndCoinsAtTheTopOfTheRangeStayThere)
{
    StoreLevel(INT32_MAX);
    store.WriteInt("Coins", INT32_MAX - 1);
    StartGame();
    Root().AddCoin(5, {0, 0, 0});
    EXPECT_EQ(PlayerData::Instance().Coins(), INT32_MAX);
    StealBicycle("Blue");
    Root().Fire(Triggers::Win);
    Frames(30);
    EXPECT_EQ(Root().CurrentState(), States::Win);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), INT32_MAX);
}

// The in-game restart button is still on screen in the win's wait: a tap
// there is ignored, the win is stored, and the result screen's button
// restarts as before.
TEST_F(GameRootTest, ARestartInTheWinsWaitKeepsTheWin)
{
    StoreLevel(1);
    StartGame();
    Root().Fire(Triggers::Win);
    Frames(10);
    Root().Restart();
    EXPECT_EQ(Root().CurrentState(), States::Win);
    Frames(20);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);
    EXPECT_TRUE(Object("Win").ActiveSelf());
    Root().Restart();
    EXPECT_EQ(Root().CurrentState(), States::Restart);
}

// Destroyed during the win's wait, the game root does nothing more.
TEST_F(GameRootTest, WinEndsQuietlyWhenTheRootGoes)
{
    StartGame();
    Root().Fire(Triggers::Win);
    Frames(10);
    ks::Destroy(Root().GetObject());
    Frames(30);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

}  // namespace
