// Bicycle: one stealable bicycle of the thief stage. It carries the
// character level needed to steal it, what stealing it earns, the route it
// rides out along once stolen and the circle that marks it on the ground.
//
//     if (PlayerData::Instance().CurrentCharacterLevel() >= bicycle.Level()) { ... }
//     bicycle.Circle->Hide(false);   // stolen: the circle shrinks away
//
// The Bicycle sits on the same scene object as the collider the thief's
// trigger volume touches; everything on it is authored in the scene. The
// reward is authored as a one-key object naming its kind:
//
//     "reward": {"ExpReward": {"Exp": 15}}
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween_path.h"
#include "rewards/reward.h"
#include "thief/bicycle_circle.h"

namespace Thief
{

class Bicycle : public ks::Component
{
public:
    // Character level needed to steal it.
    int Level() const { return level; }
    // What stealing it earns: an experience reward for every stealable one.
    const std::shared_ptr<RewardSystem::RewardBase>& Reward() const { return reward; }

    // Read by the runner stage's steering: lean about z while turning.
    bool UseZRotation = true;
    // The route the stolen bicycle rides out of the thief stage along.
    ks::Ref<ks::TweenPath> RunAwayPath;
    // The highlight circle on the ground.
    ks::Ref<BicycleCircle> Circle;

private:
    friend void Describe(ks::Fields<Bicycle>& f);

    int level = 0;
    std::shared_ptr<RewardSystem::RewardBase> reward;
};

void Describe(ks::Fields<Bicycle>& f);

}  // namespace Thief

namespace ks
{

// A reward field reads {"ExpReward": {...}} or {"CoinsReward": {...}}; null
// is no reward. Copies of a bicycle share the record, which nothing changes.
template <>
struct JsonTraits<std::shared_ptr<RewardSystem::RewardBase>>
{
    static void Read(const Json& json, std::shared_ptr<RewardSystem::RewardBase>& out,
                     ReadScope& scope);
};

}  // namespace ks
