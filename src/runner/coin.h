// Coin: a collectible on the runner track. It spins about its own vertical
// axis while it waits; the bicycle's obstacle catcher reports it to the ride,
// which calls Collect() and credits the returned value at the coin's
// position (GameRoot::AddCoin, whose icon flies to the counter).
//
//     int value = coin.Collect();   // effect spawned, shrink started
//     GameRoot::Instance().AddCoin(value, coin.GetTransform().Position());
//
// A scaleCurve without keys shrinks with the tweens' default easing.
// Collect() keeps no collected flag: every call spawns the effect, restarts
// the shrink and answers the value again. The coin is neither deactivated
// nor destroyed; once shrunk to nothing it simply shows nothing.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/curve.h"
#include "platform/engine/field.h"
#include "platform/engine/template.h"

namespace Runner
{

class Coin : public ks::Component
{
public:
    int Count() const { return count; }

    // Spawns collectVFX (no parent) at the coin's world position plus the
    // effect template's own local position, with the template's rotation;
    // tweens the scale uniformly to 0 over scaleTime, eased by scaleCurve;
    // answers count.
    int Collect();

    // Makes ahead, and puts away, the collectVFX effects that atOnce pickups
    // close together show at once (ks::PrepareEffects): coins sharing the
    // effect share them.
    void PrepareEffects(int atOnce) const;

private:
    friend void Describe(ks::Fields<Coin>& f);

    void Update() override;

    int count = 1;
    float angularSpeed = 0.0f;  // degrees per second
    ks::Template collectVFX;
    float scaleTime = 0.0f;  // seconds
    ks::AnimationCurve scaleCurve;
};

void Describe(ks::Fields<Coin>& f);

}  // namespace Runner
