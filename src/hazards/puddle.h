// Puddle: a puddle on the track. A hit switches off its trigger volumes and
// splashes: a copy of vfxTemplate appears at the bicycle's position plus the
// template's own local position, with the template's rotation, in world
// space.
//
//     {"type": "Puddle", "fields": {"vfxTemplate": "templates/effects/Splash.template"}}
#pragma once

#include "hazards/trap.h"
#include "platform/engine/template.h"

class Puddle : public Trap
{
public:
    void Activate() override {}
    void PlayerTrapped() override;
    GameSound HitSound() const override { return &GameSounds::Splash; }

    void SetVfxTemplate(ks::Template value) { vfxTemplate = std::move(value); }

private:
    friend void Describe(ks::Fields<Puddle>& f);

    ks::Template vfxTemplate;
};

void Describe(ks::Fields<Puddle>& f);
