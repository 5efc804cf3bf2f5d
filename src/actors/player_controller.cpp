/*
 * Turns the stick's push into a movement order for the current thief each frame, and fills the
 * experience bar on request. Update asks Stick for the input source and passes the thief a
 * horizontal direction. Init stands apart: it reads the saved player data and needs no thief.
 */
#include "actors/player_controller.h"

#include <string>

#include "game/game_root.h"
#include "game/player_data.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/math/saturating.h"
#include "rewards/exp_reward_collector.h"
#include "platform/engine/shown_place.h"

void PlayerController::Init()
{
    auto* expBar = ks::FindFirstOfType<RewardSystem::ExpRewardCollector>();
    if (expBar == nullptr)
    {
        ks::Debug::LogWarning(ks::ShownPlace(*this) +
                              ": no ExpRewardCollector in the loaded scenes; the experience bar "
                              "is left as it is");
        return;
    }
    const PlayerData& data = PlayerData::Instance();
    const int level = data.CurrentCharacterLevel();
    // Level 3 at 10 per level asks for 30; a huge level stops at the integer limit instead of
    // overflowing.
    expBar->Set(level, data.CurrentExp(),
                ks::SaturatingMultiply(level, RewardSystem::ExpRewardCollector::EXP_PER_LEVEL));
}

ks::Joystick* PlayerController::Stick()
{
    if (joystick)
    {
        return joystick.Get();
    }
    // Looked up once and kept weakly: a reloaded "Main" brings a new root.
    if (!gameRoot)
    {
        gameRoot = ks::FindFirstOfType<GameRoot>();
    }
    return gameRoot ? gameRoot->Joystick.Get() : nullptr;
}

void PlayerController::Update()
{
    ThiefPlayer* thief = current.Get();
    if (thief == nullptr)
    {
        return;
    }
    const ks::Joystick* stick = Stick();
    // Without a stick the push is zero and Move still runs, so the thief is told to rest.
    const glm::vec2 pushed = stick != nullptr ? stick->Direction() : glm::vec2(0.0f);
    glm::vec3 direction{pushed.x, 0.0f, pushed.y};
    if (camera)
    {
        // With the camera pitched 60 degrees down, a full push (0, 0, 1) becomes about (0, -0.87,
        // 0.5), so the thief receives length 0.5.
        direction = camera->Rotation() * direction;
    }
    thief->Move({direction.x, 0.0f, direction.z});
}

void Describe(ks::Fields<PlayerController>& f)
{
    f.Field("camera", &PlayerController::camera);
    f.Field("Current", &PlayerController::current);
    f.Field("joystick", &PlayerController::joystick);
    f.Operation("Init", &PlayerController::Init);
}

namespace
{
const ks::ComponentType<PlayerController> PLAYER_CONTROLLER_COMPONENT("PlayerController");
}
