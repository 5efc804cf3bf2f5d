// Zebra: a pedestrian crossing. Activation sets the girl's "Walk" flag and
// walks her object (the one carrying girlPath) through the path's local
// waypoints in straight segments, the path's duration read as units per
// second, after the path's delay. The path itself should not auto-play.
//
//     {"type": "Zebra", "fields": {"activateDistance": 25,
//      "girlAnimator": "Zebra/Girl", "girlPath": "Zebra/Girl"}}
#pragma once

#include "hazards/trap.h"
#include "platform/engine/ref.h"

namespace ks
{
class Animator;
class TweenPath;
}  // namespace ks

class Zebra : public Trap
{
public:
    void Activate() override;
    void PlayerTrapped() override {}
    GameSound HitSound() const override { return &GameSounds::PedestrianCry; }

    // For crossings built in code.
    void SetGirl(ks::Animator* animator, ks::TweenPath* path);

private:
    friend void Describe(ks::Fields<Zebra>& f);

    ks::Ref<ks::Animator> girlAnimator;
    ks::Ref<ks::TweenPath> girlPath;
};

void Describe(ks::Fields<Zebra>& f);
