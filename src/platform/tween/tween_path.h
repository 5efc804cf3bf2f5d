// TweenPath: a route authored in a scene (waypoints and timing) and the tween
// that carries this component's own transform along it.
//
// The tween is made when the component awakes, so other components can hook
// its notifications in their Start; it reads its start point when its delay
// ends. With autoPlay off it waits, paused, for Play(); with manualUpdate on
// only its owner moves it (GetTween().Advance(dt)).
//
//     auto& route = cop.AddComponent<ks::TweenPath>();   // or from a scene file
//     route.GetTween().OnWaypoint([&](int i) { next = route.waypoints[i]; });
//     route.Pause();
//
// Waypoint i reached means the transform now heads for waypoints[i]
// (path_driver.h). The fields are read when the component awakes.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/tween/path_driver.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

namespace ks
{

class TweenPath : public Component
{
public:
    std::vector<glm::vec3> waypoints;
    PathSpace space = PathSpace::World;
    PathType pathType = PathType::Linear;
    int samplesPerSegment = 10;
    float lookAhead = 0.0f;  // off
    bool closed = false;
    // Seconds, or units per second when speedBased.
    float duration = 1.0f;
    bool speedBased = false;
    float delay = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    bool autoPlay = true;
    bool autoKill = true;
    bool manualUpdate = false;

    // The route's tween; a stale handle once it is discarded or killed.
    Tween GetTween() const { return tween; }
    void Play() { tween.Play(); }
    void Pause() { tween.Pause(); }
    void Restart(bool includeDelay = true) { tween.Restart(includeDelay); }
    void Kill(bool complete = false) { tween.Kill(complete); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Tween tween;
};

void Describe(Fields<TweenPath>& fields);

}  // namespace ks
