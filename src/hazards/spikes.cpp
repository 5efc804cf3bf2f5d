/*
 * Activation runs as a detached coroutine that starts the policeman's animation at once and the
 * strip's clip after a wait. Either reference may be unset, which skips just that step.
 */
#include "hazards/spikes.h"

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/async/waits.h"
#include "platform/engine/component_registry.h"

void Spikes::Activate()
{
    LaySpikes().Forget();
}

void Spikes::SetParts(const Parts& parts)
{
    policemanAnimator = parts.policemanAnimator;
    spikesAnimation = parts.spikesAnimation;
    spikesDelay = parts.spikesDelay;
}

ks::Task<> Spikes::LaySpikes()
{
    MarkActivated();
    if (policemanAnimator)
    {
        policemanAnimator->Play(USE_SPIKES_STATE);
    }
    // Whole milliseconds, the fraction cut off: 0.25 gives 250. The token keeps the lines below
    // from running on a destroyed trap.
    co_await ks::Delay(static_cast<int>(spikesDelay * 1000.0f), GetDestroyCancellationToken());
    if (spikesAnimation)
    {
        spikesAnimation->Play();
    }
}

void Describe(ks::Fields<Spikes>& f)
{
    f.Inherit<Trap>();
    f.Field("policemanAnimator", &Spikes::policemanAnimator);
    f.Field("spikesAnimation", &Spikes::spikesAnimation);
    f.Field("spikesDelay", &Spikes::spikesDelay, {.min = 0.0});
}

namespace
{
const ks::ComponentType<Spikes> SPIKES_COMPONENT("Spikes");
}
