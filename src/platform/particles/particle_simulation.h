// ParticleSimulation: the particles of one effect, stepped in game time. It
// knows nothing of scenes: the ParticleEffect component feeds it the
// effect's world pose each frame, and the renderer draws what Particles()
// holds as camera-facing quads (billboard.h).
//
//     ks::ParticleSimulation sim(desc);
//     sim.Play();
//     sim.Step(1.0f / 60.0f, {.position = where});
//     for (const ks::Particle& p : sim.Particles()) { ...sim.ColorOf(p), sim.SizeOf(p)... }
//
// Particles live in world space: once emitted they no longer follow the
// effect. Play starts emission again from the beginning (the burst fires at
// the next Step); Stop ends emission and lets the living particles finish.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/particles/particle_effect_desc.h"
#include "platform/particles/particle_random.h"

namespace ks
{

struct Particle
{
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.0f;
};

struct EmitterPose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ParticleSimulation
{
public:
    explicit ParticleSimulation(const ParticleEffectDesc& desc = {});

    const ParticleEffectDesc& Desc() const { return desc; }
    // Takes new settings (and their seed); living particles stay.
    void SetDesc(const ParticleEffectDesc& value);

    void Play();
    // Ends emission; with clear, the living particles go at once too.
    void Stop(bool clear = false);
    // Ages and moves the particles, removes the dead, then emits from pose.
    // A negative or NaN step counts as 0.
    void Step(float deltaTime, const EmitterPose& pose);

    bool IsEmitting() const { return emitting; }
    // Emitting, or with particles still alive: the effect is still showing.
    bool IsAlive() const { return emitting || !particles.empty(); }
    std::span<const Particle> Particles() const { return particles; }

    // Size and colour now, from the desc's start values and over-life curves.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

private:
    void MakeRoom();
    void Emit(int count, const EmitterPose& pose);

    ParticleEffectDesc desc;
    ParticleRandom random;
    std::vector<Particle> particles;
    bool emitting = false;
    bool burstPending = false;
    float emissionTime = 0.0f;
    int emittedThisLoop = 0;
};

}  // namespace ks
