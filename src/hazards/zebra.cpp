/*
 * Activation drives the girl's animator and her path independently, so a crossing with just one of
 * them still runs that half.
 */
#include "hazards/zebra.h"

#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_path.h"

void Zebra::Activate()
{
    MarkActivated();
    if (girlAnimator)
    {
        girlAnimator->SetBool("Walk", true);
    }
    if (!girlPath)
    {
        return;
    }
    // Speed-based, so the duration field acts as a speed: 2 over a path 10 units long takes 5
    // seconds. The tween moves the path's own object.
    ks::FollowPath(girlPath->GetTransform(), girlPath->waypoints, girlPath->duration,
                   {.type = ks::PathType::Linear, .samplesPerSegment = 10}, ks::PathSpace::Local)
        .SetSpeedBased()
        .SetDelay(girlPath->delay);
}

void Zebra::SetGirl(ks::Animator* animator, ks::TweenPath* path)
{
    girlAnimator = animator;
    girlPath = path;
}

void Describe(ks::Fields<Zebra>& f)
{
    f.Inherit<Trap>();
    f.Field("girlAnimator", &Zebra::girlAnimator);
    f.Field("girlPath", &Zebra::girlPath);
}

namespace
{
const ks::ComponentType<Zebra> ZEBRA_COMPONENT("Zebra");
}
