// The game's own level 1, played headless from the loading scene: the
// joystick walks the thief from his start to the level-1 bicycle by the
// kerb, the bar fills, he rides off along its route and the game root
// starts the runner stage with that bicycle; left alone in level 2, he
// watches Officer Kim stop at the kiosk on his round and walk on.
#include <gtest/gtest.h>

#include "actors/policeman.h"
#include "game/game_root.h"
#include "game/game_settings.h"
#include "game/runner_stage.h"
#include "game/shell_fixture.h"
#include "game/shipped_game_fixture.h"
#include "game/stage_finder.h"
#include "platform/input.h"
#include "thief/cop_trigger_catcher.h"
#include "thief/thief_game.h"
#include "thief/thief_stage_root.h"

namespace
{

using Thief::GameStates;

class ThiefLevelTest : public shell_test::ShippedGameFixture
{
protected:
    // Loads "Loading" and runs until the level's scenes are in. A level
    // without a runner stage of its own gets the stand-in, so that the
    // thief stage can be played to its end.
    void StartLevel()
    {
        engine.Scenes().LoadSceneAsync("Loading");
        Frames(2);
        if (FindFirstImplementing<RunnerStage>() == nullptr)
        {
            ks::SceneObject::Create("Runner Stage").AddComponent<shell_test::FakeRunnerStage>();
        }
        Frames(1);
    }

    // Runs frames until done() holds, at most `limit`; answers whether it did.
    template <class F>
    bool RunUntil(F done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
        {
            Frames(1);
        }
        return done();
    }

    ks::InputSystem input;
    ks::ScriptedInput script{input};
    ks::InputFrameStep inputStep{engine, input, &script};
};

TEST_F(ThiefLevelTest, TheJoystickWalksTheThiefToTheBicycleAndHeStealsIt)
{
    StartLevel();
    auto& stage = Thief::ThiefStageRoot::Instance();
    ASSERT_EQ(stage.CurrentState(), GameStates::Game);
    auto* game = ks::FindFirstOfType<Thief::ThiefGame>();
    ASSERT_NE(game, nullptr);
    ks::SceneObject* bicycle = ks::FindObject("Red Bicycle");
    ASSERT_NE(bicycle, nullptr);

    // Up and to the right, toward the bicycle ahead by the kerb.
    const std::uint64_t now = ks::Time::FrameCount();
    script.Stick(now + 1, {0.47f, 0.88f});
    ASSERT_TRUE(
        RunUntil([&] { return game->CurrentState() != Thief::ThiefGame::States::Searching; }, 300))
        << "the thief never reached a bicycle; he is at x "
        << stage.Player()->GetTransform().Position().x << ", z "
        << stage.Player()->GetTransform().Position().z;
    EXPECT_EQ(game->CurrentState(), Thief::ThiefGame::States::Stealing);
    EXPECT_EQ(game->CurrentBike(), bicycle->GetComponent<Thief::Bicycle>());
    script.Stick(ks::Time::FrameCount() + 1, {0.0f, 0.0f});

    const float stealTime = GameSettings::Instance().StealingStateSettings.Time;
    ASSERT_TRUE(RunUntil([&] { return stage.CurrentState() != GameStates::Game; },
                         static_cast<int>(stealTime * 60.0f) + 30));
    EXPECT_EQ(stage.CurrentState(), GameStates::RunAway) << "stolen, not arrested";
    EXPECT_EQ(stage.Player()->GetTransform().Parent(), &bicycle->GetTransform()) << "seated";

    ASSERT_TRUE(RunUntil(
        [] { return GameRoot::Instance().CurrentState() != GameRoot::States::Thief; }, 60 * 20));
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Runner);
    EXPECT_EQ(stage.CurrentState(), GameStates::Exit);
    EXPECT_EQ(GameRoot::Instance().ExpCollected(), 10);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty()) << log.Texts(ks::LogChannel::Error)[0];
}

TEST_F(ThiefLevelTest, OfficerKimStopsAtTheKioskOnHisRoundAndWalksOn)
{
    store.WriteInt("Level", 2);
    StartLevel();
    ks::SceneObject* kim = ks::FindObject("Officer Kim");
    ASSERT_NE(kim, nullptr);
    auto* catcher = kim->GetComponent<Thief::CopTriggerCatcher>();
    ASSERT_NE(catcher, nullptr);

    // His round is 40 units in 22 s; the kiosk is half way.
    ASSERT_TRUE(RunUntil([&] { return catcher->current.Get() != nullptr; }, 60 * 16));
    EXPECT_EQ(&catcher->current->GetObject(), ks::FindObject("Kiosk Stop"));
    const glm::vec3 stop = kim->GetTransform().Position();
    Frames(60);
    EXPECT_LT(glm::distance(kim->GetTransform().Position(), stop), 1e-3f) << "he stands";
    ks::Animator* body = kim->GetComponent<Policeman>()->Animator();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(GetAnimatorBool(body, Policeman::WALK_PARAMETER))
        << "and does not walk on the spot";
    ASSERT_TRUE(RunUntil([&] { return catcher->current.Get() == nullptr; }, 60 * 3));
    Frames(60);
    EXPECT_GT(glm::distance(kim->GetTransform().Position(), stop), 1.0f) << "and walks on";
    EXPECT_TRUE(GetAnimatorBool(body, Policeman::WALK_PARAMETER));
    EXPECT_EQ(Thief::ThiefStageRoot::Instance().CurrentState(), GameStates::Game)
        << "the thief at his start is seen by nobody";
}

TEST_F(ThiefLevelTest, LevelTwoStartsItsOwnStreet)
{
    store.WriteInt("Level", 2);
    StartLevel();
    auto& stage = Thief::ThiefStageRoot::Instance();
    EXPECT_EQ(stage.CurrentState(), GameStates::Game);
    ASSERT_NE(stage.Police(), nullptr);
    EXPECT_EQ(stage.Police()->size(), 2u);
    ASSERT_EQ(stage.Bicycles().size(), 2u);
    EXPECT_EQ(stage.Bicycles()[0]->GetObject().Name(), "Green Bicycle");
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

// After a loss in the runner stage the next attempt skips the thief stage:
// the saved bicycle is put at the runner start with the thief on it.
TEST_F(ThiefLevelTest, ARetryAfterARunnerLossSeatsTheThiefOnTheSavedBicycle)
{
    store.WriteText(GameRoot::SAVED_BICYCLE_KEY, "Blue Bicycle");
    StartLevel();
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameRoot::States::Runner);
    auto& stage = Thief::ThiefStageRoot::Instance();
    EXPECT_EQ(stage.CurrentState(), GameStates::Default) << "the thief stage never ran";
    ks::SceneObject* bicycle = ks::FindObject("Blue Bicycle");
    ASSERT_NE(bicycle, nullptr);
    EXPECT_EQ(stage.Player()->GetTransform().Parent(), &bicycle->GetTransform());
    EXPECT_EQ(bicycle->GetTransform().Position().z,
              ks::FindObject(GameRoot::RUNNER_START_POINT)->GetTransform().Position().z);
}

}  // namespace
