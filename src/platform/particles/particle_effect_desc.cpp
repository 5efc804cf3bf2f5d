/*
 * Gives each setting of the desc the name it is read by and, where a range applies, its limits, so
 * renaming a string here breaks templates that use the old name.
 */
#include "platform/particles/particle_effect_desc.h"

namespace ks
{

void Describe(Fields<ParticleEffectDesc>& f)
{
    using D = ParticleEffectDesc;
    f.Field("burstCount", &D::burstCount, {.min = 0, .max = 100000});
    f.Field("rate", &D::rate, {.min = 0, .max = 100000});
    f.Field("duration", &D::duration, {.min = 0, .max = 3600});
    f.Field("looping", &D::looping);
    f.Field("maxParticles", &D::maxParticles, {.min = 0, .max = 100000});
    f.Field("lifetime", &D::lifetime, {.min = 0, .max = 3600});
    // At 1 a lifetime can shrink to almost nothing; above 1 the factor Emit multiplies by could
    // turn negative.
    f.Field("lifetimeRandom", &D::lifetimeRandom, {.min = 0, .max = 1});
    f.Field("startSpeed", &D::startSpeed, {.min = 0, .max = 100000});
    f.Field("startSpeedRandom", &D::startSpeedRandom, {.min = 0, .max = 1});
    // Emit clamps to the same 0..180, where 180 covers the whole sphere.
    f.Field("spreadAngle", &D::spreadAngle, {.min = 0, .max = 180});
    f.Field("emitRadius", &D::emitRadius, {.min = 0, .max = 100000});
    // Left without limits because its components are signed: a downward pull is negative y.
    f.Field("gravity", &D::gravity);
    f.Field("drag", &D::drag, {.min = 0, .max = 1000});
    f.Field("startSize", &D::startSize, {.min = 0, .max = 100000});
    f.Field("startSizeRandom", &D::startSizeRandom, {.min = 0, .max = 1});
    f.Field("sizeOverLife", &D::sizeOverLife);
    f.Field("startColor", &D::startColor);
    f.Field("colorOverLife", &D::colorOverLife);
    f.Field("additive", &D::additive);
    f.Field("seed", &D::seed);
}

}  // namespace ks
