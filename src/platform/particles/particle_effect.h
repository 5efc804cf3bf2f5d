// ParticleEffect: a particle effect in the scene, played where its object
// stands. The game moves the object to a point and plays it (the scuffle
// cloud between thief and policeman), or instantiates an effect template
// that plays on creation and destroys itself when its last particle is gone
// (splash, sparks, dust, the catch flash, the coin sparkle).
//
//     fightingVfx.PlayAt({x, fightingVfx.GetTransform().Position().y, z});
//     ...
//     fightingVfx.Stop();   // no new particles; the cloud thins out
//
// The simulation steps in LateUpdate (frame step 8) by the frame's game
// time, from the object's world pose then. The renderer draws every live
// effect's particles as camera-facing quads (CollectDraws), blended by their
// colour's alpha, or added to what is behind them for an additive effect.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/particles/particle_effect_desc.h"
#include "platform/particles/particle_simulation.h"
#include "platform/rendering/render_frame.h"

namespace ks
{

class ParticleEffect : public Component
{
public:
    ParticleEffectDesc effect;
    // Plays when the component awakes (on creation from a template).
    bool playOnAwake = false;
    // Destroys the whole object once the effect has played and its last
    // particle is gone. A looping effect is only done after Stop.
    bool destroyWhenDone = false;
    // When set, called once the effect is done in place of destroying its
    // object (destroyWhenDone): SpawnEffect puts the effect away with it.
    std::function<void(ParticleEffect&)> whenDone;

    // Starts emission from the beginning; particles already flying stay.
    void Play();
    // Moves the object to position (world), then plays.
    void PlayAt(const glm::vec3& position);
    // Ends emission; with clear, the particles go at once too.
    void Stop(bool clear = false);
    bool IsEmitting() const { return simulation.IsEmitting(); }
    // Emitting or with particles still showing.
    bool IsAlive() const { return simulation.IsAlive(); }
    const ParticleSimulation& Simulation() const { return simulation; }

    // Appends one camera-facing quad per particle of every live effect in
    // the loaded scenes, for a camera of this rotation: transparent, with the
    // additive blend where the effect is additive.
    static void CollectDraws(const glm::quat& cameraRotation, std::vector<MeshDraw>& into);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    ParticleSimulation simulation;
    bool played = false;
};

void Describe(Fields<ParticleEffect>& fields);

}  // namespace ks
