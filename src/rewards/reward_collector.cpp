/*
 * Brings rewards to a counter by two ways that end alike. GetRewardFrom goes through Fly, which
 * borrows an icon from the pool, waits for its flight and gives it back; Receive skips the flight.
 * Both then push the reward on receivedQueue and start ExecuteUpdate, where isExecuting lets one
 * run work at a time, calling the virtual UpdateScore until the queue is empty. The coroutines can
 * outlast the collector, so they test a Ref to it after waiting and before touching its members.
 */
#include "rewards/reward_collector.h"

#include <string>

#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/shown_place.h"
#include "platform/rendering/camera.h"
#include "platform/screen_position.h"

namespace RewardSystem
{

void RewardCollector::Start()
{
    // A flight begun before Start has already made the pool; that pool is kept and no icons are
    // prepared.
    if (preparedIcons > 0 && !itemsPool)
    {
        // Empty: its first flight takes the first prepared icon, as a pool
        // made on first use would have built it then.
        itemsPool = std::make_unique<Pooling::ObjectPool<RewardItem>>(
            rewardItemTemplate, 0, container ? &container->GetTransform() : nullptr);
        itemsPool->Prepare(preparedIcons);
    }
}

void RewardCollector::GetRewardFrom(std::shared_ptr<RewardBase> reward, glm::vec3 worldPosition)
{
    Fly(std::move(reward), worldPosition).Forget();
}

ks::Task<> RewardCollector::UpdateScore()
{
    co_return;
}

ks::Task<> RewardCollector::Fly(std::shared_ptr<RewardBase> reward, glm::vec3 worldPosition)
{
    const ks::Ref<RewardCollector> self(this);
    RewardItem* made = CreateRewardItem(worldPosition);
    // A reward that cannot be shown ends here: it is not queued, so the counter does not score it.
    if (made == nullptr || !destination)
    {
        if (!destination)
        {
            ks::Debug::LogError(ks::ShownPlace(*this) +
                                ": field \"destination\" is not set; the reward is not shown");
        }
        co_return;
    }
    const ks::Ref<RewardItem> item(made);
    co_await item->MoveTo(*destination, worldPosition);
    if (!self)
    {
        co_return;
    }
    // The icon goes back before scoring starts, so another flight can use it even while a long
    // UpdateScore, such as a level-up, is still waiting.
    itemsPool->Push(item.Get());
    receivedQueue.push_back(std::move(reward));
    ExecuteUpdate().Forget();
}

void RewardCollector::Receive(std::shared_ptr<RewardBase> reward)
{
    if (reward == nullptr)
    {
        return;
    }
    receivedQueue.push_back(std::move(reward));
    ExecuteUpdate().Forget();
}

RewardItem* RewardCollector::CreateRewardItem(glm::vec3 worldPosition)
{
    if (!itemsPool)
    {
        itemsPool = std::make_unique<Pooling::ObjectPool<RewardItem>>(
            rewardItemTemplate, 1, container ? &container->GetTransform() : nullptr);
    }
    RewardItem* item = itemsPool->Pop(true);
    if (item == nullptr)
    {
        return nullptr;
    }
    // The last flight of a reused icon ended at the counter, so it is placed over the world point
    // before MoveTo starts. With no main camera or no RectTransform it is returned where it
    // stands.
    const ks::Camera* camera = ks::Camera::Main();
    ks::RectTransform* rect = item->RectTransform();
    if (camera != nullptr && rect != nullptr)
    {
        const glm::vec3 screen = ks::ScreenPosition(*camera, worldPosition);
        rect->SetPosition({screen.x, screen.y});
    }
    return item;
}

ks::Task<> RewardCollector::ExecuteUpdate()
{
    if (isExecuting)
    {
        co_return;  // the running run scores the new reward too
    }
    const ks::Ref<RewardCollector> self(this);
    // Stays true across the waits inside UpdateScore. A reward that arrives during a level-up is
    // just queued, its own ExecuteUpdate returns, and the loop below picks it up.
    isExecuting = true;
    while (self && !receivedQueue.empty())
    {
        // Held, so that a reward made during the pass cannot reuse its address.
        const std::shared_ptr<RewardBase> next = receivedQueue.front();
        co_await UpdateScore();
        // The same reward still at the front means that the pass took nothing. A pass that took
        // one and queued an overflow has a different front, or an empty queue, and the loop goes
        // on.
        if (self && !receivedQueue.empty() && receivedQueue.front() == next)
        {
            // A counter that takes nothing would spin this loop for ever in
            // one frame; the rewards stay queued for a later run.
            ks::Debug::LogError("Reward collector \"" + GetObject().Name() +
                                "\" scored none of its " + std::to_string(receivedQueue.size()) +
                                " queued rewards");
            break;
        }
    }
    // Also reached after the break, so the next arrival can start a new run. If the collector was
    // destroyed during the wait, its flag must not be written.
    if (self)
    {
        isExecuting = false;
    }
}

void Describe(ks::Fields<RewardCollector>& f)
{
    f.Field("rewardItemTemplate", &RewardCollector::rewardItemTemplate);
    f.Field("container", &RewardCollector::container);
    f.Field("destination", &RewardCollector::destination);
    f.Field("preparedIcons", &RewardCollector::preparedIcons, {.min = 0, .max = 100});
}

namespace
{
const ks::ComponentType<RewardCollector> REWARD_COLLECTOR_COMPONENT("RewardCollector");
}

}  // namespace RewardSystem
