/*
 * Plays a pop-in: a slide and a scale swell run side by side in one tween sequence, which the show
 * coroutine waits for. The sequence is a member so that the stop method can kill the same run from
 * outside the coroutine. The rest position and scale taken at the first show are the base of later
 * shows too.
 */
#include "ui/bouncer.h"

#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/interface_tweens.h"
#include "platform/tween/transform_tweens.h"
#include "platform/engine/shown_place.h"

namespace UI::UIActivators
{

void Bouncer::Awake()
{
    rectTransform = body ? body : ks::Ref<ks::RectTransform>(GetComponent<ks::RectTransform>());
}

ks::Task<> Bouncer::ShowAnimation()
{
    // Checked before anything is touched, so a refused show leaves position and scale as they
    // were.
    if (!rectTransform || !settings)
    {
        ks::Debug::LogError(ks::ShownPlace(*this) +
                            ": needs a RectTransform and its settings to show");
        co_return;
    }
    ks::RectTransform& rect = *rectTransform;
    const BouncersSettings& tuning = *settings;
    sequence = ks::Tweens().NewSequence();
    sequence.SetTarget(ks::TargetOf(*this));
    if (!defaultAnchorPosition)
    {
        defaultAnchorPosition = rect.anchoredPosition;
        defaultScale = rect.GetTransform().LocalScale();
    }
    rect.anchoredPosition = *defaultAnchorPosition + tuning.StartPositionOffset;
    // The swell is a fraction of the way from the rest scale to double it;
    // starting each show from the rest scale keeps an interrupted swell from
    // leaving the element bigger for good.
    rect.GetTransform().SetLocalScale(*defaultScale);
    sequence.Insert(
        0.0f,
        ks::AnchorTo(rect, *defaultAnchorPosition, tuning.MoveTime).SetEase(tuning.MoveCurve));
    // Also inserted at 0, so it overlaps the slide instead of following it. With a rest scale of
    // 1, a curve value of 0.3 gives 1.3; the curve has to come back to 0 for the element to end at
    // its rest scale.
    sequence.Insert(0.0f,
                    ks::ScaleTo(rect.GetTransform(), *defaultScale * SWELL_SCALE, tuning.ScaleTime)
                        .SetEase(tuning.ScaleCurve));
    co_await sequence.Completion();
}

void Bouncer::ImmediateStopShowAnimation(bool complete)
{
    sequence.Kill(complete);
}

void Describe(ks::Fields<Bouncer>& f)
{
    f.Inherit<UIActivator>();
    f.Field("body", &Bouncer::body);
    f.Field("settings", &Bouncer::settings);
}

namespace
{
const ks::ComponentType<Bouncer> BOUNCER_COMPONENT("Bouncer");
}

}  // namespace UI::UIActivators
