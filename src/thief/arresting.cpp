/*
 * Plays the arrest in two halves joined by a callback. OnEntered stores the policeman taken from
 * the entry data and starts his run; the arrival callback starts the coroutine
 * OnPolicemanCameToPlayer, which reads that stored policeman, waits out the scuffle and fires the
 * trigger that moves the stage on. The entry therefore returns long before the arrest is over, and
 * a missing thief or policeman ends the sequence without firing.
 */
#include "thief/arresting.h"

#include <glm/geometric.hpp>

#include "actors/thief_player.h"
#include "game/game_haptics.h"
#include "game/game_sounds.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "thief/thief_stage_root.h"

namespace Thief
{
namespace
{

// Normalised, or zero for a zero vector (the two standing on one spot).
glm::vec3 DirectionOf(glm::vec3 v)
{
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void Arresting::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    ThiefStageRoot::Instance().TogglePlayerControl(false);
    if (arrestingCamera)
    {
        arrestingCamera->SetActive(true);
    }
    // The cast gives null both for null data and for data of another type, so the one test of
    // enter below covers both.
    const auto enter = std::dynamic_pointer_cast<EnterData>(data);
    ThiefPlayer* thief = ThiefStageRoot::Instance().Player();
    if (!enter || !enter->Policeman || thief == nullptr)
    {
        // The stage root always hands the catching policeman; anything else
        // is a wiring fault, reported rather than crashed on.
        ks::Debug::LogError("Arresting entered without a policeman or a thief");
        return;
    }
    policeman = enter->Policeman;
    const glm::vec3 p = thief->GetTransform().Position();
    const glm::vec3 dir = DirectionOf(p - policeman->GetTransform().Position());
    const ks::Ref<Arresting> self = this;
    // With the thief at x = 10 and the policeman at x = 4, dir is +1 along x and the goal is x =
    // 8.5. On one spot dir is zero and the goal is the thief's own position.
    policeman->MoveTo(p - dir * STOP_SHORT_DISTANCE,
                      [self]
                      {
                          if (self)
                          {
                              self->OnPolicemanCameToPlayer().Forget();
                          }
                      });
    if (targetGroup)
    {
        targetGroup->targets = {{thief->GetTransform(), THIEF_WEIGHT, 0.0f},
                                {policeman->GetTransform(), POLICEMAN_WEIGHT, 0.0f}};
    }
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> Arresting::OnExited()
{
    return nullptr;
}

ks::Task<> Arresting::OnPolicemanCameToPlayer()
{
    ThiefPlayer* thief = ThiefStageRoot::Instance().Player();
    if (thief == nullptr || !policeman)
    {
        co_return;
    }
    const glm::vec3 at = thief->GetTransform().Position();
    // Points from thief to policeman. Taken before the wait, so the turn afterwards needs no
    // policeman.
    const glm::vec3 v = policeman->GetTransform().Position() - at;
    GameHaptics::Arrest();
    if (fightingVfx)
    {
        // Halfway in x and z only; the effect keeps its own height.
        fightingVfx->PlayAt(
            {at.x + v.x * 0.5f, fightingVfx->GetTransform().Position().y, at.z + v.z * 0.5f});
    }
    PlayGameSound(&GameSounds::ArrestScuffle, {.position = at + v * 0.5f});
    // Not bound to this component's lifetime, so everything is checked again
    // after the wait: a restart may have taken the stage's scene meanwhile.
    const ks::Ref<Arresting> self = this;
    const ks::Ref<ThiefPlayer> thiefRef = thief;
    co_await ks::Delay(SCUFFLE_MILLISECONDS);
    if (!self)
    {
        co_return;
    }
    const glm::vec3 away = -DirectionOf(v);
    // A zero direction gives no facing, so the thief then keeps his rotation.
    if (thiefRef && glm::length(away) > 0.0f)
    {
        thiefRef->GetTransform().SetRotation(ks::LookRotation(away, ks::WORLD_UP));
    }
    if (fightingVfx)
    {
        fightingVfx->Stop();
    }
    ThiefStageRoot::Instance().Fire(GameTriggers::Arrested);
}

void Describe(ks::Fields<Arresting>& f)
{
    f.Field("arrestingCamera", &Arresting::arrestingCamera);
    f.Field("fightingVfx", &Arresting::fightingVfx);
    f.Field("targetGroup", &Arresting::targetGroup);
}

namespace
{
const ks::ComponentType<Arresting> ARRESTING_COMPONENT("Arresting");
}

}  // namespace Thief
