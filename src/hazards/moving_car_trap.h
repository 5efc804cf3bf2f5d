// MovingCarTrap: a car that drives at the oncoming rider once activated. The
// car faces toward lower z; on activation it remembers where the bicycle is
// and drives along its own forward axis at moveSpeed until it has passed
// that point, then stops.
//
//     {"type": "MovingCarTrap", "fields": {"activateDistance": 35, "moveSpeed": 8}}
#pragma once

#include "hazards/trap.h"
#include "platform/engine/routine.h"

class MovingCarTrap : public Trap
{
public:
    // Units per second along the car's own forward axis; > 0 expected.
    float MoveSpeed() const { return moveSpeed; }
    void SetMoveSpeed(float value) { moveSpeed = value; }

    void Activate() override;
    void PlayerTrapped() override {}
    GameSound HitSound() const override { return &GameSounds::CarCrash; }

private:
    friend void Describe(ks::Fields<MovingCarTrap>& f);

    ks::Routine Drive();

    float moveSpeed = 0.0f;
};

void Describe(ks::Fields<MovingCarTrap>& f);
