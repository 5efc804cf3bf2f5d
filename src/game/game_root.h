// GameRoot: runs one level from start to end. It owns the level's top-level
// state machine: it starts the level, hands control to the thief stage,
// carries the stolen bicycle over to the runner stage, and handles the win,
// the fail and the restart. It keeps the attempt's coin and experience
// tallies and credits rewards to the stored progress.
//
// One lives in the shared "Main" scene; the stages reach it as
// GameRoot::Instance():
//
//     GameRoot::Instance().Fire(GameRoot::Triggers::BikeStolen);   // the thief stage
//     GameRoot::Instance().AddCoin(1, coin.GetTransform().Position());
//
// The progress counters: every level start counts in "LevelCount"; a fail
// adds one to "LoseStrick" (the failed attempts in a row on this level) and a
// win sets it back to 0. The level reports carry both (analytics.h).
//
// The road of a level: Default -> Init (level start, the hint shown) -> Thief
// (GameInit) -> Runner (BikeStolen) -> Win; Fail and Restart from any state.
// The on-screen joystick shows in Thief and is hidden from Runner on.
// After a fail in the runner stage the bicycle's name is saved under
// "SavedBicycleName", and the next attempt goes from Init straight to Runner
// on that bicycle, placed at the object named "Runner Start Point"; the
// experience bar, which the skipped thief stage would have filled, is filled
// from the stored progress then.
//
// Without a chosen level (LevelBuilder::CurrentLevelData() null) it does
// nothing at all and CurrentState() stays Default. The stages are reached
// through ThiefStage, RunnerStage and PoliceChase.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/async/task.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/singleton_scene.h"
#include "platform/input/joystick.h"
#include "platform/interface/canvas_group.h"
#include "rewards/coins_reward_collector.h"
#include "rewards/exp_reward_collector.h"
#include "rewards/reward.h"
#include "statemachine/state_machine.h"
#include "thief/bicycle.h"
#include "ui/win_screen.h"

class GameRoot : public ks::SceneSingleton<GameRoot>
{
public:
    enum class States : int
    {
        Default = 0,
        AnyState = 1,
        Init = 2,
        Thief = 3,
        Runner = 4,
        Win = 5,
        Fail = 6,
        Restart = 7,
    };
    enum class Triggers : int
    {
        Init = 0,
        GameInit = 1,
        Fail = 2,
        Win = 3,
        BikeStolen = 4,
        RestartRequest = 5,
        Debug_Runner = 6,
    };

    static constexpr const char* SAVED_BICYCLE_KEY = "SavedBicycleName";
    static constexpr const char* RUNNER_START_POINT = "Runner Start Point";
    static constexpr const char* RIDING_STATE = "Riding";
    static constexpr float TUTORIAL_THRESHOLD = 0.2f;
    static constexpr int WIN_DELAY_MILLISECONDS = 500;

    // The on-screen joystick; the thief's controller reads it too.
    ks::Ref<ks::Joystick> Joystick;

    // Default until the machine is built.
    States CurrentState() const;
    int CoinsCollected() const { return coinsCollected; }
    int ExpCollected() const { return expCollected; }

    // Forwards to the machine (queued while it is busy); ignored before the
    // machine is built.
    void Fire(Triggers trigger);
    // Credits coins picked up at a world position; the icon flies to the counter.
    void AddCoin(int count, glm::vec3 position);
    // Credits experience, levelling the character up at 10 x level each.
    void AddExp(std::shared_ptr<RewardSystem::ExpReward> reward, glm::vec3 fromPosition);
    // Fires RestartRequest; bound to an interface control in the scene.
    // Ignored between a win and the moment its level advance is stored, so
    // that a tap in that wait cannot throw the win away.
    void Restart();
    // The tutorial hint: the joystick transparent and the hint shown until
    // the first push of at least TUTORIAL_THRESHOLD.
    void ShowTutorial();

private:
    friend void Describe(ks::Fields<GameRoot>& f);
    using Machine = Morvane::StateMachine::StateMachine<States, Triggers>;
    using Transition = Morvane::StateMachine::ITransition<States, Triggers>;

    void Start() override;
    void BuildMachine();

    void LevelStart();
    // The on-screen joystick is drawn in the thief stage and hidden for the ride.
    void ShowJoystick();
    void HideJoystick();
    void StartRunnerDirectly();
    void TakeStolenBicycle(const Transition& transition);
    ks::Task<> TutorialHint();
    void WinSequence();
    ks::Task<> RunWin();
    void FailScreen();
    void RememberBicycle(const Transition& transition);
    void RestartLevel();
    // Under the grandparent, keeping the world position, as its last child.
    static void MoveToGrandparent(ks::Transform& counter);

    static std::string SavedBicycleName();
    static void SetSavedBicycleName(const std::string& name);

    ks::Ref<ks::SceneObject> inGameUI;
    ks::Ref<UI::WinScreen> winScreen;
    ks::Ref<ks::SceneObject> loseUI;
    ks::Ref<ks::SceneObject> tapToStartTutorial;
    ks::Ref<ks::CanvasGroup> joystickGroup;
    ks::Ref<RewardSystem::ExpRewardCollector> expRewardCollector;
    ks::Ref<RewardSystem::CoinsRewardCollector> coinsCollector;
    ks::Ref<ks::VirtualCamera> startCamera;
    int coinsCollected = 0;
    int expCollected = 0;
    bool winPending = false;  // a win whose level advance is not stored yet
    int levelStartNumber = 0;  // this attempt's number among all level starts
    std::unique_ptr<Machine> stateMachine;
    ks::Ref<Thief::Bicycle> stolenBicycle;
};

void Describe(ks::Fields<GameRoot>& f);
