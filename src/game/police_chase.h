// PoliceChase: what the game root needs of the police that follow the
// runner: AddPolice puts the chasers on the track. The runner stage's
// follower component derives from it.
//
//     if (auto* chase = ks::FindFirstOfType<PoliceChase>()) { chase->AddPolice(); }
#pragma once

#include "platform/engine/component.h"

class PoliceChase : public ks::Component
{
public:
    virtual void AddPolice() = 0;
};
