/*
 * Drives two reward collectors from one source object. The component zeroes both displays at
 * start, then each press sends a row of coins and one experience reward from above the source. The
 * scene file supplies the references and amounts through Describe. A missing collector skips its
 * half, while a missing source stops both.
 */
#include "app/demos/rewards_demo.h"

#include <memory>

#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/input.h"
#include "rewards/coins_reward_collector.h"
#include "rewards/exp_reward_collector.h"

namespace app
{

namespace
{

using namespace ks;

// Hands out the crate's loot on every press, the way the game root hands
// rewards to the collectors: coins one icon each, experience as one reward.
class RewardsDemo : public Component
{
public:
    Ref<RewardSystem::CoinsRewardCollector> coins;
    Ref<RewardSystem::ExpRewardCollector> experience;
    Ref<Transform> source;
    int coinsPerPress = 5;
    int expPerPress = 14;

private:
    void Start() override
    {
        if (coins)
        {
            coins->Set(0);
        }
        if (experience)
        {
            experience->Set(1, 0, RewardSystem::ExpRewardCollector::EXP_PER_LEVEL);
        }
    }

    void Update() override
    {
        const InputSystem* input = InputSystem::Current();
        // Space and a tap in the same frame count as one press.
        if (input == nullptr || !source ||
            !(input->KeyPressedThisFrame(Key::Space) || input->PointerPressedThisFrame()))
        {
            return;
        }
        const glm::vec3 top = source->Position() + glm::vec3(0.0f, 0.8f, 0.0f);
        if (coins)
        {
            // Spread over the crate's lid, so the icons are seen as several.
            for (int i = 0; i < coinsPerPress; ++i)
            {
                // Centres the row on the source. Five coins give -2 to 2, which is -0.9 to 0.9
                // units after the 0.45 spacing; a single coin gives 0. Odd coins sit 0.15 higher.
                const float across =
                    static_cast<float>(i) - static_cast<float>(coinsPerPress - 1) * 0.5f;
                coins->GetRewardFrom(
                    std::make_shared<RewardSystem::CoinsReward>(1),
                    top + glm::vec3(across * 0.45f, 0.15f * static_cast<float>(i % 2), 0.0f));
            }
        }
        if (experience)
        {
            // Starts 1.7 above the source in all, clear of the coins.
            experience->GetRewardFrom(std::make_shared<RewardSystem::ExpReward>(expPerPress),
                                      top + glm::vec3(0.0f, 0.9f, 0.0f));
        }
    }

    friend void Describe(Fields<RewardsDemo>& f);
};

void Describe(Fields<RewardsDemo>& f)
{
    f.Field("coins", &RewardsDemo::coins);
    f.Field("experience", &RewardsDemo::experience);
    f.Field("source", &RewardsDemo::source);
    // Zero is allowed: the coin loop then does not run.
    f.Field("coinsPerPress", &RewardsDemo::coinsPerPress, {.min = 0});
    f.Field("expPerPress", &RewardsDemo::expPerPress, {.min = 0});
}

// Registers the component under the name a scene file uses for it.
const ComponentType<RewardsDemo> REWARDS_DEMO_COMPONENT("RewardsDemo");

}  // namespace

void LoadRewardsDemo(Engine& engine)
{
    Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    SceneFiles::Install(engine.Scenes());
    engine.Scenes().LoadSceneAsync(REWARDS_DEMO_SCENE);
}

}  // namespace app
