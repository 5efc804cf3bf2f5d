// Spikes: a policeman who lays a spike strip across the track. Activation
// plays his "Use Spikes" state, and spikesDelay seconds later the strip's
// clip player unrolls the strip. The wait ends quietly if the trap goes
// first.
//
//     {"type": "Spikes", "fields": {"policemanAnimator": "Spikes/Policeman",
//      "spikesAnimation": "Spikes/Strip", "spikesDelay": 0.25}}
#pragma once

#include "hazards/trap.h"
#include "platform/async/task.h"
#include "platform/engine/ref.h"

namespace ks
{
class Animator;
class ClipPlayer;
}  // namespace ks

class Spikes : public Trap
{
public:
    // The policeman's state that lays the strip.
    static constexpr const char* USE_SPIKES_STATE = "Use Spikes";

    void Activate() override;
    void PlayerTrapped() override {}
    GameSound HitSound() const override { return &GameSounds::SpikePop; }

    struct Parts
    {
        ks::Animator* policemanAnimator = nullptr;
        ks::ClipPlayer* spikesAnimation = nullptr;
        float spikesDelay = 0.0f;  // seconds, >= 0 expected
    };
    // For spikes built in code.
    void SetParts(const Parts& parts);

private:
    friend void Describe(ks::Fields<Spikes>& f);

    ks::Task<> LaySpikes();

    ks::Ref<ks::Animator> policemanAnimator;
    ks::Ref<ks::ClipPlayer> spikesAnimation;
    float spikesDelay = 0.0f;
};

void Describe(ks::Fields<Spikes>& f);
