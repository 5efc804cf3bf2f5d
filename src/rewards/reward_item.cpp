/*
 * Runs an icon's hold and flight as two overlapping timelines. SwitchAttach pins the icon to the
 * world point for 400 milliseconds while the tween sits out its equal delay, and then the tween
 * moves it for 0.3 seconds. MoveTo waits for the tween alone; the show animation and the pin run
 * unawaited beside it.
 */
#include "rewards/reward_item.h"

#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/shown_place.h"
#include "platform/tween/engine_tweens.h"

namespace RewardSystem
{

ks::Task<> RewardItem::MoveTo(ks::RectTransform& destination, glm::vec3 holdPosition)
{
    const ks::CancellationToken untilDestroyed = GetDestroyCancellationToken();
    if (activator)
    {
        activator->Activate().Forget();
    }
    // HOLD_MILLISECONDS here and HOLD_SECONDS in the tween's delay must stay equal, or the pin
    // would overlap the flight or let go before it.
    SwitchAttach(holdPosition).Forget();
    ks::RectTransform* rect = RectTransform();
    // Ending normally counts as arrival for the collector, so the reward is still scored although
    // nothing flew.
    if (rect == nullptr)
    {
        ks::Debug::LogError(ks::ShownPlace(*this) + ": has no RectTransform to fly");
        co_return;
    }
    const ks::Ref<ks::RectTransform> icon(rect);
    const ks::Tween flight =
        ks::Tweens()
            .To<glm::vec2>([icon] { return icon->Position(); },
                           [icon](const glm::vec2& p) { icon->SetPosition(p); },
                           destination.Position(), FLIGHT_SECONDS, ks::TargetOf(*rect))
            .SetDelay(HOLD_SECONDS);
    co_await flight.Completion(untilDestroyed);
}

ks::Task<> RewardItem::SwitchAttach(glm::vec3 holdPosition)
{
    if (!toWorldAttacher)
    {
        co_return;
    }
    const ks::Ref<UI::ToWorldAttacher> attacher = toWorldAttacher;
    attacher->AttachedPosition = holdPosition;
    co_await ks::Delay(HOLD_MILLISECONDS, GetDestroyCancellationToken());
    // The attacher may have been destroyed during the hold, so it is tested again before the pin
    // is released.
    if (attacher)
    {
        attacher->AttachedPosition.reset();
    }
}

void Describe(ks::Fields<RewardItem>& f)
{
    f.Field("activator", &RewardItem::activator);
    f.Field("toWorldAttacher", &RewardItem::toWorldAttacher);
}

namespace
{
const ks::ComponentType<RewardItem> REWARD_ITEM_COMPONENT("RewardItem");
}

}  // namespace RewardSystem
