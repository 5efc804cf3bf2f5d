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
// When the stage starts the pack builds ahead, inactive, as many members as
// the level can bring: one for the thief's getaway (or a ride started
// directly) and one for every JumperPoliceman in the loaded scenes. A
// policeman joining takes the next of them, activated and placed as a fresh
// one would be, so a join in the middle of a ride builds nothing; past them
// a member is made from the template as it joins.
//
// Tuning is GameSettings::Instance().PoliceFollowerSettings, read at each use.
// The chased bicycle is the runner root's Bicycle. It is registered for
// scene files as "PoliceFollower" with the field policemanTemplate, a
// template whose root carries the policeman's Animator.
#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <span>
#include <string>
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

    // Members built ahead and not yet joined.
    std::size_t ReservedCount() const { return reserve.size() - nextReserved; }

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

    void Start() override;
    ks::Task<> JoinWhenIdle(ks::CancellationToken packGone);
    void Spawn();
    // A member built from the template under the pack, awakened; null (with
    // the reason in the error log) when the template cannot make one.
    ks::Animator* Build(const std::string& who);
    // The next member built ahead that still lives, activated; null when
    // none is left.
    ks::Animator* TakeReserved();
    // The live members' transforms, in order of arrival, in a kept list.
    std::span<ks::Transform* const> Members();
    ks::Routine DoFollow();

    std::vector<ks::Ref<ks::Animator>> police;
    // Built ahead, inactive, in the order they join; those before
    // nextReserved have joined.
    std::vector<ks::Ref<ks::Animator>> reserve;
    std::size_t nextReserved = 0;
    std::vector<ks::Transform*> members;
    bool isFollowing = false;
};

void Describe(ks::Fields<PoliceFollower>& f);
