// ParticleEffectDesc: everything authored about a particle effect: how many
// particles it emits and when, how they fly, and how they look over their
// lives. Templates carry one in their ParticleEffect component; the fields
// read from JSON by the names below (docs/animation.md shows each template).
//
//     ks::ParticleEffectDesc sparks{.burstCount = 24, .rate = 0.0f, .lifetime = 0.4f,
//                                   .startSpeed = 6.0f, .spreadAngle = 70.0f,
//                                   .gravity = {0, -12, 0}};
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/engine/color.h"
#include "platform/engine/curve.h"
#include "platform/engine/field.h"
#include "platform/engine/gradient.h"

namespace ks
{

struct ParticleEffectDesc
{
    // Emission: burstCount particles at once when the effect starts (and at
    // the start of every loop), then rate particles a second until duration
    // seconds have passed.
    int burstCount = 0;
    float rate = 10.0f;
    float duration = 1.0f;
    bool looping = false;
    // The most particles alive at once; what would be emitted beyond it is
    // skipped, not delayed.
    int maxParticles = 256;

    // A particle lives lifetime seconds, shortened by up to lifetimeRandom
    // of it (0..1) at random.
    float lifetime = 1.0f;
    float lifetimeRandom = 0.0f;

    // Particles leave along the effect's own up axis (+Y), turned away from
    // it by up to spreadAngle degrees (180: in every direction), at
    // startSpeed reduced by up to startSpeedRandom of it (0..1). They start
    // anywhere within emitRadius of the effect's position.
    float startSpeed = 2.0f;
    float startSpeedRandom = 0.0f;
    float spreadAngle = 25.0f;
    float emitRadius = 0.0f;
    // World acceleration, units per second squared (gravity pulls along -Y).
    glm::vec3 gravity{0.0f};
    // Fraction of speed lost per second (air drag); 0 keeps it.
    float drag = 0.0f;

    // Look: the size (world units across) scaled by sizeOverLife, and the
    // colour tinted by colorOverLife, both over the particle's life 0..1.
    // An empty curve keeps the start size.
    float startSize = 0.2f;
    float startSizeRandom = 0.0f;
    AnimationCurve sizeOverLife{};
    Color startColor = Colors::WHITE;
    Gradient colorOverLife{};
    // Additive particles add light (sparks, flashes); others blend by alpha.
    bool additive = false;

    // The same seed plays the same particles every time.
    std::uint32_t seed = 1;
};

void Describe(Fields<ParticleEffectDesc>& fields);

}  // namespace ks
