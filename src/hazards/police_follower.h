// PoliceFollower: the pack of running policemen that chases the bicycle in
// the runner stage. It is one scene object whose children are the
// policemen; the object moves as a whole and the members stand in rings
// around it (reformation.h); in a chase they run beside and behind the
// rider instead (chase_formation.h).
//
//     pack.AddPolice();        // a policeman joins, once no chase is running
//     pack.StartFollow();      // FollowTime seconds closing in behind the bicycle
//     if (pack.IsFollowing()) { /* a second hit: caught */ }
//     co_await pack.MoveToPosition(stop - glm::vec3(0, 0, 2), GetDestroyCancellationToken());
//
// Tuning is GameSettings::Instance().PoliceFollowerSettings, read at each use.
// The chased bicycle is the runner root's Bicycle. It is registered for
// scene files as "PoliceFollower" with the field policemanTemplate, a
// template whose root carries the policeman's Animator.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "game/police_chase.h"
#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/template.h"

namespace ks
{
class Animator;
class Transform;
}  // namespace ks

class PoliceFollower : public PoliceChase
{
public:
    // Ring spacing of the formation, world units.
    static constexpr float RING_SPACING = 2.0f;

    // What AddPolice spawns; its root carries an Animator with a bool "Run".
    ks::Template policemanTemplate;

    // The members, in order of arrival.
    const std::vector<ks::Ref<ks::Animator>>& Police() const { return police; }
    // A chase is running; set only by the pack.
    bool IsFollowing() const { return isFollowing; }

    // Returns at once. Once no chase is running (tested every frame; given
    // up when the pack is destroyed) a policeman is spawned at the pack's
    // centre, running, and the whole pack is placed anew.
    void AddPolice() override;

    // Moves the pack to position at Speed units per second with the tweens'
    // default easing. The task ends when the pack arrives (or its move is
    // killed, as when the pack is destroyed); a cancelled token ends it
    // with ks::OperationCanceled.
    ks::Task<> MoveToPosition(const glm::vec3& position, ks::CancellationToken token = {});

    // Starts the chase (DoFollow): the pack appears on the track's centre
    // line MaxDistance behind the bicycle and closes in to MinDistance
    // behind it along Curve over FollowTime seconds, then stops where it is.
    // For the chase its members run beside and behind the rider, out of
    // the camera's line to him (chase_formation.h).
    void StartFollow();

private:
    friend void Describe(ks::Fields<PoliceFollower>& f);

    ks::Task<> JoinWhenIdle(ks::CancellationToken packGone);
    void Spawn();
    // The live members' transforms, in order of arrival.
    std::vector<ks::Transform*> Members() const;
    ks::Routine DoFollow();

    std::vector<ks::Ref<ks::Animator>> police;
    bool isFollowing = false;
};

void Describe(ks::Fields<PoliceFollower>& f);
