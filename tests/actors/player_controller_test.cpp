/*
 * Drives a PlayerController through scripted stick input and measures where its thief ends up. The
 * set-up wires a joystick, a thief and a camera to the controller, but the thief stays put until a
 * test hands him over with SetCurrent. Expected distances follow from 60 frames a second, so 30
 * frames at speed 2 cover 1 unit. The last test leaves movement aside and checks what Init copies
 * from the saved player data to the experience bar.
 */
#include "actors/player_controller.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "actor_fixture.h"
#include "game/game_root.h"
#include "game/player_data.h"
#include "platform/input.h"
#include "platform/interface.h"
#include "platform/physics/character_controller.h"
#include "platform/storage/preference_store.h"
#include "rewards/exp_reward_collector.h"
#include "support/root_canvas.h"

namespace
{

using actors_testing::ActorFixture;

// A thief under a camera that looks east and steeply down, steered by the
// gamepad stick through the joystick's own input path.
class PlayerControllerTest : public ActorFixture
{
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        ks::SceneObject& canvas = ks::testing::CreateRootCanvas();
        ks::SceneObject& pad =
            ks::SceneObject::Create({.name = "Joystick", .parent = &canvas.GetTransform()});
        pad.AddComponent<ks::RectTransform>();
        pad.AddComponent<ks::Image>().color = ks::Colors::CLEAR;
        joystick = &pad.AddComponent<ks::Joystick>();

        ks::SceneObject& body = ks::SceneObject::Create("Thief");
        thief = &body.AddComponent<ThiefPlayer>();
        thief->moveSpeed = 2.0f;
        thief->angularSpeed = 36000.0f;  // turns within a frame
        thief->characterController = body.AddComponent<ks::CharacterController>();

        ks::SceneObject& camera = ks::SceneObject::Create("Camera");
        camera.GetTransform().SetEulerAngles({70, 90, 0});
        controller = &ks::SceneObject::Create("Controller").AddComponent<PlayerController>();
        controller->camera = camera.GetTransform();
        controller->joystick = joystick;
    }

    ks::InputSystem input;
    ks::ScriptedInput script{input};
    // Members are built in the order they are declared, so input must come before script and step,
    // which both take it. The base fixture is built earlier still, so Engine::Current() has an
    // engine to return here.
    ks::InputFrameStep step{*ks::Engine::Current(), input, &script};
    ks::Joystick* joystick = nullptr;
    ThiefPlayer* thief = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(PlayerControllerTest, PushingUpWalksAwayFromTheCameraWhateverItsPitch)
{
    controller->SetCurrent(thief);
    script.Stick(1, {0, 1});
    // One frame lost at the start would give 29/30 of a unit, about 0.967, and fail the tolerance.
    // A forward direction not flattened to the ground would fail too: at a pitch of 70 degrees
    // only about 0.34 of it points east.
    Frames(30);  // the stick is down from the first frame
    const glm::vec3 p = thief->GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f) << "east, at the full speed of 2";
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

TEST_F(PlayerControllerTest, WithoutACurrentThiefNothingMoves)
{
    script.Stick(1, {1, 0});
    Frames(30);
    EXPECT_EQ(thief->GetTransform().Position(), glm::vec3(0.0f));

    controller->SetCurrent(thief);
    Frames(30);
    // The stick is still held, so only the loss of the current thief can stop him. The position is
    // read after this call and compared exactly, so not even one more frame of movement is
    // allowed.
    controller->SetCurrent(nullptr);
    const glm::vec3 stoppedAt = thief->GetTransform().Position();
    EXPECT_GT(glm::length(stoppedAt), 0.5f);
    Frames(30);
    EXPECT_EQ(thief->GetTransform().Position(), stoppedAt);
}

TEST_F(PlayerControllerTest, WithoutItsOwnJoystickItReadsTheGameRoots)
{
    GameRoot& root = ks::SceneObject::Create("Game Root").AddComponent<GameRoot>();
    root.Joystick = joystick;
    // Undoes the wiring from SetUp before the controller has run a frame, so the root's joystick
    // is the only one left to read.
    controller->joystick = nullptr;
    controller->SetCurrent(thief);
    script.Stick(1, {0, 1});
    Frames(30);
    EXPECT_NEAR(thief->GetTransform().Position().x, 1.0f, 1e-3f);
}

TEST_F(PlayerControllerTest, InitShowsTheSavedLevelOnTheExperienceBar)
{
    struct Case
    {
        int level;
        int exp;
        // Ten times the level, held at INT32_MAX. Level 3 gives 30, while INT32_MAX / 10 + 1 is
        // 214748365, the first level whose tenfold, 2147483650, no longer fits.
        int maxExp;
    };
    // A stored level near the top of the range once overflowed the bar's
    // goal (the sanitizer build aborted); it stops at the top instead.
    const Case cases[] = {
        {3, 12, 30}, {INT32_MAX, 5, INT32_MAX}, {INT32_MAX / 10 + 1, 0, INT32_MAX}};
    auto& bar = ks::SceneObject::Create("Exp Bar").AddComponent<RewardSystem::ExpRewardCollector>();
    for (const Case& c : cases)
    {
        ks::PreferenceStore store;
        // The store must be current before PlayerData writes to it, and is unset again before it
        // goes out of scope, or the current pointer would outlive it.
        ks::PreferenceStore::SetCurrent(&store);
        PlayerData::Instance().SetCurrentCharacterLevel(c.level);
        PlayerData::Instance().SetCurrentExp(c.exp);

        controller->Init();
        ks::PreferenceStore::SetCurrent(nullptr);

        EXPECT_EQ(bar.CurrentLevel(), c.level);
        EXPECT_EQ(bar.CurrentExp(), c.exp);
        EXPECT_EQ(bar.MaxExp(), c.maxExp) << "level " << c.level;
    }
}

}  // namespace
