// CarTrap: a parked car across the track. Activation does nothing; a hit
// switches off its trigger volumes, so the rider who is thrown over it does
// not strike it again, while its solid body stays.
//
//     {"type": "CarTrap", "fields": {"activateDistance": 20}}
#pragma once

#include "hazards/trap.h"

class CarTrap : public Trap
{
public:
    void Activate() override {}
    void PlayerTrapped() override;
    GameSound HitSound() const override { return &GameSounds::CarCrash; }

private:
    friend void Describe(ks::Fields<CarTrap>& f);
};

void Describe(ks::Fields<CarTrap>& f);
