/*
 * Builds a tween from the component's authored fields when it awakes, and kills that tween when
 * the component is destroyed. Describe lists the fields and the two operations by name, and the
 * static object at the end registers the type under "TweenPath".
 */
#include "platform/tween/tween_path.h"

#include "platform/engine/component_registry.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/tween_names.h"

namespace ks
{

void TweenPath::Awake()
{
    const PathOptions options{.type = pathType,
                              .closed = closed,
                              .samplesPerSegment = samplesPerSegment,
                              .lookAhead = lookAhead};
    // With speedBased on, duration is read as a speed: 2 means 2 units per second, so a route of
    // 10 units takes 5 seconds.
    tween = FollowPath(GetTransform(), waypoints, duration, options, space)
                .SetTarget(TargetOf(*this))
                .SetSpeedBased(speedBased)
                .SetDelay(delay)
                .SetLoops(loops, loopType)
                .SetEase(ease)
                .SetAutoKill(autoKill)
                .SetManualUpdate(manualUpdate);
    if (!autoPlay)
    {
        // Pausing within Awake leaves no frame in which the tween could move the transform before
        // Play.
        tween.Pause();
    }
}

void TweenPath::OnDestroy()
{
    // The component holds just a handle, so the tween has to be ended explicitly.
    tween.Kill();
}

void Describe(Fields<TweenPath>& fields)
{
    // The limits belong to these field descriptions; code that assigns the public members directly
    // bypasses them, and Awake passes on whatever they hold.
    fields.Field("waypoints", &TweenPath::waypoints)
        .Field("space", &TweenPath::space)
        .Field("pathType", &TweenPath::pathType)
        .Field("samplesPerSegment", &TweenPath::samplesPerSegment, {.min = 1})
        .Field("lookAhead", &TweenPath::lookAhead, {.min = 0, .max = 1})
        .Field("closed", &TweenPath::closed)
        .Field("duration", &TweenPath::duration, {.min = 0})
        .Field("speedBased", &TweenPath::speedBased)
        .Field("delay", &TweenPath::delay, {.min = 0})
        .Field("loops", &TweenPath::loops, {.min = -1})
        .Field("loopType", &TweenPath::loopType)
        .Field("ease", &TweenPath::ease)
        .Field("autoPlay", &TweenPath::autoPlay)
        .Field("autoKill", &TweenPath::autoKill)
        .Field("manualUpdate", &TweenPath::manualUpdate)
        .Operation("Play", &TweenPath::Play)
        .Operation("Pause", &TweenPath::Pause);
}

static const ComponentType<TweenPath> TWEEN_PATH_COMPONENT("TweenPath");

}  // namespace ks
