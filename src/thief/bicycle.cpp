/*
 * Binds a bicycle's authored fields to its members and registers the component type. The reward
 * field is read by the JsonTraits specialization, which chooses the concrete reward type from the
 * object's single key and fills it from the value under that key.
 */
#include "thief/bicycle.h"

#include "platform/engine/component_registry.h"

namespace Thief
{

void Describe(ks::Fields<Bicycle>& f)
{
    f.Field("level", &Bicycle::level);
    f.Field("reward", &Bicycle::reward);
    f.Field("UseZRotation", &Bicycle::UseZRotation);
    f.Field("RunAwayPath", &Bicycle::RunAwayPath);
    f.Field("Circle", &Bicycle::Circle);
}

namespace
{
const ks::ComponentType<Bicycle> BICYCLE_COMPONENT("Bicycle");
}

}  // namespace Thief

namespace ks
{

namespace
{

// The concrete type is built first because a pointer to the base could not tell ReadJson which
// reward's fields to fill; returning converts it to the base pointer.
template <class TReward>
std::shared_ptr<RewardSystem::RewardBase> ReadReward(const Json& fields, ReadScope& scope)
{
    auto reward = std::make_shared<TReward>();
    ReadJson(fields, *reward, scope);
    return reward;
}

}  // namespace

void JsonTraits<std::shared_ptr<RewardSystem::RewardBase>>::Read(
    const Json& json, std::shared_ptr<RewardSystem::RewardBase>& out, ReadScope& scope)
{
    if (json.is_null())
    {
        out = nullptr;
        return;
    }
    // With exactly one key, begin() below is the whole reward; {} or an object naming two kinds is
    // reported here.
    if (!json.is_object() || json.size() != 1)
    {
        scope.Expected("an object naming one reward kind (ExpReward or CoinsReward)", json);
    }
    const auto kind = json.begin();
    ReadScope::Field field(scope, kind.key());
    if (kind.key() == "ExpReward")
    {
        out = ReadReward<RewardSystem::ExpReward>(kind.value(), scope);
    }
    else if (kind.key() == "CoinsReward")
    {
        out = ReadReward<RewardSystem::CoinsReward>(kind.value(), scope);
    }
    else
    {
        scope.Fail("unknown reward kind; expected ExpReward or CoinsReward");
    }
}

}  // namespace ks
