#include "game/game_root.h"

#include <cmath>
#include <exception>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/analytics.h"
#include "game/game_sounds.h"
#include "game/level_builder.h"
#include "game/player_data.h"
#include "game/police_chase.h"
#include "game/runner_stage.h"
#include "game/thief_stage.h"
#include "platform/animation/animator.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/shown_place.h"
#include "platform/interface/button.h"
#include "platform/interface/rect_transform.h"
#include "platform/math/saturating.h"
#include "platform/storage/preference_store.h"

using Morvane::StateMachine::Action;

GameRoot::States GameRoot::CurrentState() const
{
    return stateMachine ? stateMachine->currentState() : States::Default;
}

void GameRoot::Fire(Triggers trigger)
{
    if (stateMachine)
    {
        stateMachine->Fire(trigger);
    }
}

void GameRoot::Start()
{
    if (const GameSounds* sounds = GameSounds::Heard())
    {
        ks::Button::SetClickSound(sounds->Tap);
    }
    if (LevelBuilder::CurrentLevelData() == nullptr)
    {
        return;
    }
    try
    {
        if (startCamera)
        {
            startCamera->PlaceAt(ThiefStage::Instance().PlayerObject().GetTransform().Position(),
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (coinsCollector)
        {
            coinsCollector->Set(PlayerData::Instance().Coins());
        }
        BuildMachine();
        stateMachine->Fire(Triggers::Init);
    }
    catch (const std::exception& failure)
    {
        // A level authored without a stage: one line, and the level stays
        // where it is rather than taking the game down.
        ks::Debug::LogError(std::string("GameRoot: the level couldn't start: ") + failure.what());
    }
}

void GameRoot::BuildMachine()
{
    stateMachine = std::make_unique<Machine>(States::Default);
    Machine& machine = *stateMachine;
    machine.Configure(States::Default).Permit(Triggers::Init, States::Init);
    machine.Configure(States::AnyState)
        .SetAsAnyState()
        .Permit(Triggers::Debug_Runner, States::Runner)
        .Permit(Triggers::Win, States::Win)
        .Permit(Triggers::Fail, States::Fail)
        .Permit(Triggers::RestartRequest, States::Restart);
    machine.Configure(States::Init)
        .OnEnter(Action::Bind<&GameRoot::LevelStart>(this))
        .Permit(Triggers::GameInit, States::Thief);
    machine.Configure(States::Thief, &ThiefStage::Instance())
        .OnEnter(Action::Bind<&GameRoot::ShowJoystick>(this))
        .OnEnter(Action::Bind<&GameRoot::ShowTutorial>(this))
        .OnExitData([this](const Transition& transition) { TakeStolenBicycle(transition); })
        .Permit(Triggers::BikeStolen, States::Runner);
    machine.Configure(States::Runner, &RunnerStage::Instance())
        .OnEnter(Action::Bind<&GameRoot::HideJoystick>(this))
        .OnGetStateData(
            [this](const Transition&) -> std::shared_ptr<Morvane::StateMachine::EnterDataBase>
            {
                auto data = std::make_shared<RunnerStage::EnterData>();
                data->Bicycle = stolenBicycle;
                return data;
            });
    machine.Configure(States::Win).OnEnter(Action::Bind<&GameRoot::WinSequence>(this));
    machine.Configure(States::Fail)
        .OnEnter(Action::Bind<&GameRoot::FailScreen>(this))
        .OnGetStateData(
            [this](const Transition& transition)
                -> std::shared_ptr<Morvane::StateMachine::EnterDataBase>
            {
                RememberBicycle(transition);
                return nullptr;
            });
    machine.Configure(States::Restart).OnEnter(Action::Bind<&GameRoot::RestartLevel>(this));
}

void GameRoot::LevelStart()
{
    // "LevelCount" holds the number the next level start gets (1 on a fresh
    // install): this start takes it, and the next one the number after.
    PlayerData& data = PlayerData::Instance();
    levelStartNumber = data.LevelCount();
    data.SetLevelCount(ks::SaturatingAdd(levelStartNumber, 1));
    Analytics::SendLevelStart(data.CurrentLevel(),
                              {.LoseStreak = data.LoseStrick(), .LevelCount = levelStartNumber});
    if (tapToStartTutorial)
    {
        tapToStartTutorial->SetActive(true);
    }
    if (SavedBicycleName().empty())
    {
        stateMachine->Fire(Triggers::GameInit);
        return;
    }
    StartRunnerDirectly();
    SetSavedBicycleName("");
}

void GameRoot::StartRunnerDirectly()
{
    ThiefStage& stage = ThiefStage::Instance();
    const std::vector<Thief::Bicycle*> bicycles = stage.Bicycles();
    if (bicycles.empty())
    {
        // Nothing to ride: this attempt starts with the thief stage instead.
        // The stage is named where its scene placed it.
        const auto* placed = dynamic_cast<const ks::Component*>(&stage);
        ks::Debug::LogError((placed != nullptr ? ks::ShownPlace(*placed) : "GameRoot") +
                            ": the thief stage has no bicycle to start the runner stage on");
        stateMachine->Fire(Triggers::GameInit);
        return;
    }
    stage.ToggleCameraFollow(true);
    stage.TogglePlayerControl(false);
    if (auto* chase = ks::FindFirstOfType<PoliceChase>())
    {
        chase->AddPolice();
    }
    const std::string saved = SavedBicycleName();
    Thief::Bicycle* bicycle = bicycles.front();
    for (Thief::Bicycle* candidate : bicycles)
    {
        if (candidate->GetObject().Name() == saved)
        {
            bicycle = candidate;
            break;
        }
    }
    if (bicycle->Circle)
    {
        bicycle->Circle->Hide(true);
    }
    if (ks::SceneObject* start = ks::FindObject(RUNNER_START_POINT))
    {
        bicycle->GetTransform().SetPosition(start->GetTransform().Position());
    }
    else
    {
        // Appended rather than built with operator+, which GCC 12 flags with
        // a false -Warray-bounds once this function is inlined differently.
        std::string message = "GameRoot: no object named \"";
        message += RUNNER_START_POINT;
        message += "\"; the bicycle stays where it is";
        ks::Debug::LogError(message);
    }
    stage.PutPlayerToBicycle(*bicycle);
    // The thief stage fills the experience bar from the stored progress as
    // it starts; this attempt never enters it, and the bar that the win
    // brings back would show the scene's own level and fill instead.
    if (expRewardCollector)
    {
        const PlayerData& data = PlayerData::Instance();
        const int level = data.CurrentCharacterLevel();
        expRewardCollector->Set(
            level, data.CurrentExp(),
            ks::SaturatingMultiply(level, RewardSystem::ExpRewardCollector::EXP_PER_LEVEL));
    }
    if (auto* animator = stage.PlayerObject().GetComponentInChildren<ks::Animator>())
    {
        animator->Play(RIDING_STATE);
    }
    stolenBicycle = ks::Ref<Thief::Bicycle>(bicycle);
    stateMachine->Fire(Triggers::Debug_Runner);
}

void GameRoot::TakeStolenBicycle(const Transition& transition)
{
    // Debug_Runner comes with the bicycle already chosen, so whatever the thief stage hands over
    // on exit must not replace it.
    if (transition.trigger() == Triggers::Debug_Runner)
    {
        return;
    }
    // Exit data of another type, or none, gives a null cast and leaves stolenBicycle as it was.
    if (auto exit = std::dynamic_pointer_cast<ThiefStage::ExitData>(transition.ExitData()))
    {
        stolenBicycle = exit->Bicycle;
    }
}

void GameRoot::ShowJoystick()
{
    if (Joystick)
    {
        Joystick->GetObject().SetActive(true);
    }
}

void GameRoot::HideJoystick()
{
    // The ride steers by dragging anywhere; a stick drawn under the finger
    // would only mislead.
    if (Joystick)
    {
        Joystick->GetObject().SetActive(false);
    }
}

void GameRoot::ShowTutorial()
{
    TutorialHint().Forget();
}

// Hides the joystick through its alpha, so that its object stays active while the first push is
// awaited. A push of (0.1, 0.1) has length 0.14 and keeps the hint; (0.3, 0) ends it. Without a
// joystick the condition stays true, and the wait lasts until the component is destroyed.
ks::Task<> GameRoot::TutorialHint()
{
    if (joystickGroup)
    {
        joystickGroup->alpha = 0.0f;
    }
    if (tapToStartTutorial)
    {
        tapToStartTutorial->SetActive(true);
    }
    // The destruction token ends the wait before this component goes.
    co_await ks::WaitWhile(
        [this] { return !Joystick || glm::length(Joystick->Direction()) < TUTORIAL_THRESHOLD; },
        GetDestroyCancellationToken());
    if (tapToStartTutorial)
    {
        tapToStartTutorial->SetActive(false);
    }
    if (joystickGroup)
    {
        joystickGroup->alpha = 1.0f;
    }
}

void GameRoot::WinSequence()
{
    // Set before the delay starts, so Restart is refused from the first moment of the win.
    winPending = true;
    RunWin().Forget();
}

ks::Task<> GameRoot::RunWin()
{
    co_await ks::Delay(WIN_DELAY_MILLISECONDS, GetDestroyCancellationToken());
    PlayerData& data = PlayerData::Instance();
    // A win ends the losing streak.
    data.SetLoseStrick(0);
    Analytics::SendLevelFinish(data.CurrentLevel(), true,
                               {.LoseStreak = 0, .LevelCount = levelStartNumber});
    data.SetCurrentLevel(ks::SaturatingAdd(data.CurrentLevel(), 1));
    winPending = false;
    if (inGameUI)
    {
        inGameUI->SetActive(false);
    }
    if (winScreen)
    {
        winScreen->Show({.Coins = coinsCollected, .Exp = expCollected});
    }
    PlayGameSound(&GameSounds::WinJingle);
    if (expRewardCollector)
    {
        MoveToGrandparent(expRewardCollector->GetTransform());
        if (auto* show = expRewardCollector->GetObject().GetComponent<UI::UIActivator>())
        {
            show->Activate().Forget();
        }
    }
    if (coinsCollector)
    {
        MoveToGrandparent(coinsCollector->GetTransform());
    }
}

void GameRoot::MoveToGrandparent(ks::Transform& counter)
{
    ks::Transform* parent = counter.Parent();
    // A counter without a grandparent stays where it is.
    if (parent == nullptr || parent->Parent() == nullptr)
    {
        return;
    }
    // An interface element's place on screen is its rectangle's, laid out in
    // its parent's rectangle; the transform's world position does not hold
    // it. Its screen place and size are carried over to the new parent.
    ks::RectTransform* rect = counter.GetObject().GetComponent<ks::RectTransform>();
    // Read before the parent changes, since the rectangle is laid out inside its parent's.
    const glm::vec2 onScreen = rect != nullptr ? rect->Position() : glm::vec2(0.0f);
    const glm::vec2 size = rect != nullptr ? rect->Size() : glm::vec2(0.0f);
    counter.SetParent(parent->Parent(), true);
    counter.SetAsLastSibling();
    if (rect != nullptr)
    {
        rect->SetSize(size);
        rect->SetPosition(onScreen);
    }
}

void GameRoot::FailScreen()
{
    // One more failed attempt in a row on this level (a fail never advances it).
    PlayerData& data = PlayerData::Instance();
    data.SetLoseStrick(ks::SaturatingAdd(data.LoseStrick(), 1));
    Analytics::SendLevelFinish(data.CurrentLevel(), false,
                               {.LoseStreak = data.LoseStrick(), .LevelCount = levelStartNumber});
    if (inGameUI)
    {
        inGameUI->SetActive(false);
    }
    if (loseUI)
    {
        loseUI->SetActive(true);
    }
    PlayGameSound(&GameSounds::FailJingle);
}

void GameRoot::RememberBicycle(const Transition& transition)
{
    // A fail in the thief stage saves nothing, so the next attempt begins with that stage again.
    if (transition.source() == States::Runner && stolenBicycle)
    {
        SetSavedBicycleName(stolenBicycle->GetObject().Name());
    }
}

void GameRoot::RestartLevel()
{
    // The single load replaces every scene, this one included; the level
    // loader of "Loading" then starts the next attempt from the stored
    // progress. Everything of this attempt is freed with its scenes.
    ks::Engine::Current()->Scenes().LoadSceneAsync("Loading");
}

void GameRoot::Restart()
{
    if (winPending)
    {
        return;
    }
    Fire(Triggers::RestartRequest);
}

void GameRoot::AddCoin(int count, glm::vec3 position)
{
    coinsCollected += count;
    PlayerData& data = PlayerData::Instance();
    data.SetCoins(ks::SaturatingAdd(data.Coins(), count));
    if (coinsCollector)
    {
        coinsCollector->GetCoinsFrom(count, position);
    }
}

void GameRoot::AddExp(std::shared_ptr<RewardSystem::ExpReward> reward, glm::vec3 fromPosition)
{
    expCollected += reward->Exp;
    PlayerData& data = PlayerData::Instance();
    data.SetCurrentExp(ks::SaturatingAdd(data.CurrentExp(), reward->Exp));
    // Each level-up spends the threshold of the level being left. Stored
    // values may be as large as the type allows, so nothing may wrap.
    const auto threshold = [&data] { return ks::SaturatingMultiply(data.CurrentCharacterLevel(), 10); };
    while (data.CurrentExp() >= threshold())
    {
        data.SetCurrentExp(data.CurrentExp() - threshold());
        data.SetCurrentCharacterLevel(ks::SaturatingAdd(data.CurrentCharacterLevel(), 1));
    }
    if (expRewardCollector)
    {
        expRewardCollector->GetRewardFrom(std::move(reward), fromPosition);
    }
}

std::string GameRoot::SavedBicycleName()
{
    // A key never written and one that was cleared both read as empty, which LevelStart takes as
    // no saved bicycle.
    return ks::PreferenceStore::Current().ReadText(SAVED_BICYCLE_KEY, "");
}

void GameRoot::SetSavedBicycleName(const std::string& name)
{
    ks::PreferenceStore::Current().WriteText(SAVED_BICYCLE_KEY, name);
}

void Describe(ks::Fields<GameRoot>& f)
{
    // The base class's fields come in first. The tallies, winPending and stolenBicycle are
    // run-time state and are not described.
    f.Inherit<ks::SceneSingleton<GameRoot>>();
    f.Field("inGameUI", &GameRoot::inGameUI);
    f.Field("winScreen", &GameRoot::winScreen);
    f.Field("loseUI", &GameRoot::loseUI);
    f.Field("tapToStartTutorial", &GameRoot::tapToStartTutorial);
    f.Field("joystickGroup", &GameRoot::joystickGroup);
    f.Field("Joystick", &GameRoot::Joystick);
    f.Field("expRewardCollector", &GameRoot::expRewardCollector);
    f.Field("coinsCollector", &GameRoot::coinsCollector);
    f.Field("startCamera", &GameRoot::startCamera);
    f.Operation("Restart", &GameRoot::Restart);
}

namespace
{
const ks::ComponentType<GameRoot> GAME_ROOT_COMPONENT("GameRoot");
}
