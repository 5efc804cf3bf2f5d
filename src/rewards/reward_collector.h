// RewardCollector: runs the reward flight for one counter. GetRewardFrom
// shows a pooled icon over the world point where the reward was earned,
// flies it to the counter's icon, and only on arrival queues the reward and
// starts a scoring run. Scoring is serialised: one run at a time per
// collector, rewards scored in arrival order through the virtual UpdateScore,
// which the counters (CoinsRewardCollector, ExpRewardCollector) override.
//
//     collector->GetRewardFrom(std::make_shared<CoinsReward>(1), coin.Position());
//
// The stored totals are not kept here: the game adds the reward to the
// player's progress at once and hands it to the collector only for display.
#pragma once

#include <deque>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "platform/interface/rect_transform.h"
#include "pool/object_pool.h"
#include "rewards/reward.h"
#include "rewards/reward_item.h"

namespace RewardSystem
{

class RewardCollector : public ks::Component
{
public:
    ks::Template rewardItemTemplate;         // the flying icon (its root: a RewardItem)
    ks::Ref<ks::RectTransform> container;    // parent of the pooled icons
    ks::Ref<ks::RectTransform> destination;  // the counter's icon they fly to
    // Icons built when the collector starts: the most that fly at once in a
    // level, so that a flight in play builds none. Past them the pool builds
    // one whenever every icon is flying.
    int preparedIcons = 0;

    // Starts the reward's flight from worldPosition and returns at once.
    void GetRewardFrom(std::shared_ptr<RewardBase> reward, glm::vec3 worldPosition);
    // Scores a reward at once, with no flight: a result screen replaying
    // what a level earned.
    void Receive(std::shared_ptr<RewardBase> reward);

protected:
    // Builds the prepared icons.
    void Start() override;

    // Scores arrived rewards; must take rewards off receivedQueue (the
    // scoring run repeats it while the queue holds any). The base takes none
    // and ends at once.
    virtual ks::Task<> UpdateScore();

    // Arrived rewards waiting to be scored, oldest first.
    std::deque<std::shared_ptr<RewardBase>> receivedQueue;

private:
    ks::Task<> Fly(std::shared_ptr<RewardBase> reward, glm::vec3 worldPosition);
    // A pooled icon placed over worldPosition; null when none can be made.
    RewardItem* CreateRewardItem(glm::vec3 worldPosition);
    ks::Task<> ExecuteUpdate();

    // Made at the start when icons are prepared, otherwise on first use.
    std::unique_ptr<Pooling::ObjectPool<RewardItem>> itemsPool;
    bool isExecuting = false;
};

void Describe(ks::Fields<RewardCollector>& f);

}  // namespace RewardSystem
