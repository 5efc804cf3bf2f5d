// Trap: the base of every obstacle laid along the runner track. The ride
// drives all of them through two operations: Activate() when the bicycle
// comes within the trap's activation distance (a moving trap starts its
// motion), and PlayerTrapped() when the bicycle strikes it (the trap cleans
// up just before the trapped jump throws the rider). Three multipliers scale
// that jump for this trap.
//
//     std::ranges::stable_sort(traps, {}, &Trap::ActivatePositionZ);
//     if (bicycleZ >= trap.ActivatePositionZ()) { trap.Activate(); }
//     trap.PlayerTrapped();
//     length = settings.JumpLength * trap.JumpLengthMultiplier();
//
// Scene fields of every kind: "activateDistance" (0), "jumpLengthMultiplier",
// "jumpPowerMultiplier", "jumpTimeMultiplier" (each 1). The kinds are
// CarTrap, MovingCarTrap, Puddle, Spikes, JumperPoliceman and Zebra.
#pragma once

#include "game/game_sounds.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"

namespace ks
{
class Transform;
}

class Trap : public ks::Component
{
public:
    // The trap has started its motion; only the moving kinds set it.
    bool IsActivated() const { return isActivated; }
    // How far before the trap, along the track (z), it is activated.
    float ActivateDistance() const { return activateDistance; }
    // The trap's world z minus ActivateDistance(): the ride activates the trap
    // once the bicycle's z is no longer below it.
    float ActivatePositionZ() const;
    float JumpLengthMultiplier() const { return jumpLengthMultiplier; }
    float JumpPowerMultiplier() const { return jumpPowerMultiplier; }
    float JumpTimeMultiplier() const { return jumpTimeMultiplier; }

    // The bicycle has come within the activation distance.
    virtual void Activate() = 0;
    // The bicycle has struck the trap.
    virtual void PlayerTrapped() = 0;
    // What the hit sounds like: a crash, a splash, a pop, a cry; none by default.
    virtual GameSound HitSound() const { return nullptr; }

    // The scene-set values, for traps built in code.
    struct Tuning
    {
        float activateDistance = 0.0f;
        float jumpLengthMultiplier = 1.0f;
        float jumpPowerMultiplier = 1.0f;
        float jumpTimeMultiplier = 1.0f;
    };
    void SetTuning(const Tuning& tuning);

    // The transform of the bicycle the runner root rides; null when no
    // runner stage is loaded or it has not been entered.
    static ks::Transform* RiddenBicycle();

protected:
    void MarkActivated() { isActivated = true; }
    // For the kinds' clean-up: switches off every trigger collider of the
    // trap and of its children active in the hierarchy; solid colliders stay
    // enabled.
    void DisableTriggers();

private:
    friend void Describe(ks::Fields<Trap>& f);

    float activateDistance = 0.0f;
    float jumpLengthMultiplier = 1.0f;
    float jumpPowerMultiplier = 1.0f;
    float jumpTimeMultiplier = 1.0f;
    bool isActivated = false;
};

void Describe(ks::Fields<Trap>& f);
