// JumperPoliceman: a policeman who jumps onto the track and then runs after
// the bicycle. Jump() is bound in the scene (a trigger activator's Activated
// list, say); the ride's activation does nothing for him. Jump() plays his
// animationName state, carries the path's own object through its waypoints
// (when a path is set), and waits until the bicycle reaches his z minus
// distanceToStartFollow: then the follower runs followSpeed x followTime
// units ahead of the bicycle over followTime seconds, and one second after
// the run starts the police pack gains a policeman.
//
//     {"type": "TriggerActivator", "fields": {"Activated": [{"target": "Jumper",
//      "component": "JumperPoliceman", "operation": "Jump"}]}}
#pragma once

#include <string>

#include "hazards/trap.h"
#include "platform/async/task.h"
#include "platform/engine/ref.h"

namespace ks
{
class Animator;
class TweenPath;
}  // namespace ks

class JumperPoliceman : public Trap
{
public:
    void Activate() override {}
    void PlayerTrapped() override {}
    GameSound HitSound() const override { return &GameSounds::ArrestScuffle; }

    // Starts the policeman; a second call does nothing.
    void Jump();

    struct Parts
    {
        ks::Animator* animator = nullptr;
        ks::TweenPath* path = nullptr;  // may be none
        std::string animationName;
        float distanceToStartFollow = 0.0f;
        float followSpeed = 0.0f;  // units per second
        float followTime = 0.0f;   // seconds, > 0 expected
        ks::Transform* follower = nullptr;
    };
    // For policemen built in code.
    void SetParts(const Parts& parts);

private:
    friend void Describe(ks::Fields<JumperPoliceman>& f);

    ks::Task<> WaitForPlayerAndStartRun();

    ks::Ref<ks::Animator> animator;
    ks::Ref<ks::TweenPath> path;
    std::string animationName;
    float distanceToStartFollow = 0.0f;
    float followSpeed = 0.0f;
    float followTime = 0.0f;
    ks::Ref<ks::Transform> follower;
};

void Describe(ks::Fields<JumperPoliceman>& f);
