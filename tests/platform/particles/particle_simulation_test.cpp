/*
 * Steps the particle simulation directly, without an engine or scene, and checks emission counts,
 * motion, curves and repeatability. A test builds a simulation from a description, calls Play,
 * advances it in fixed steps and reads the particle list. The step that emits a particle does not
 * age or move it, so a particle from the first step has lived n - 1 steps after n of them. That is
 * why many frame counts here are one more than a round number.
 */
#include "platform/particles/particle_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/math/rotation.h"

namespace ks
{
namespace
{

constexpr float STEP = 1.0f / 60.0f;

// Advances by fixed steps with the emitter held at one pose, and returns how many particles are
// alive afterwards.
int RunFrames(ParticleSimulation& sim, int frames, const EmitterPose& pose = {})
{
    for (int i = 0; i < frames; ++i)
    {
        sim.Step(STEP, pose);
    }
    return static_cast<int>(sim.Particles().size());
}

struct EmissionCase
{
    const char* what;
    ParticleEffectDesc desc;
    int frames;
    int alive;
};

class ParticleEmission : public ::testing::TestWithParam<EmissionCase>
{
};

TEST_P(ParticleEmission, EmitsWhatWasAuthored)
{
    const EmissionCase& c = GetParam();
    ParticleSimulation sim(c.desc);
    sim.Play();
    EXPECT_EQ(RunFrames(sim, c.frames), c.alive) << c.what;
}

// Rates add up over the duration only: 30 per second for 1 s gives 30, though 90 frames are run,
// and 5 + 60 * 0.5 gives 35. The long lifetimes keep early particles in the count. With a lifetime
// of 0.5 s the burst is dead at step 31, after 30 steps of ageing. The loop of 0.25 s is 15 steps
// long, so it bursts at steps 1, 16, 31, 46 and 61, which makes 5 * 4 = 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleEmission,
    ::testing::Values(
        EmissionCase{"burst at the first step", {.burstCount = 12, .rate = 0.0f}, 1, 12},
        EmissionCase{"rate over the whole duration",
                     {.rate = 30.0f, .duration = 1.0f, .lifetime = 5.0f},
                     90,
                     30},
        EmissionCase{"burst plus rate",
                     {.burstCount = 5, .rate = 60.0f, .duration = 0.5f, .lifetime = 5.0f},
                     60,
                     35},
        EmissionCase{
            "capped by maxParticles", {.burstCount = 50, .rate = 0.0f, .maxParticles = 8}, 1, 8},
        EmissionCase{"all dead after their lifetime",
                     {.burstCount = 10, .rate = 0.0f, .lifetime = 0.5f},
                     31,
                     0},
        EmissionCase{
            "a looping effect bursts every loop",
            {.burstCount = 4, .rate = 0.0f, .duration = 0.25f, .looping = true, .lifetime = 10.0f},
            61,
            20}));

TEST(ParticleSimulation, EndsByItselfUnlessLooping)
{
    ParticleSimulation once({.burstCount = 3, .rate = 10.0f, .duration = 0.5f, .lifetime = 0.25f});
    once.Play();
    // 30 steps cover the 0.5 s duration, so emission is over while late particles are still out.
    // 16 more steps are about 0.267 s, longer than the 0.25 s lifetime, so even the last one is
    // dead.
    RunFrames(once, 30);
    EXPECT_FALSE(once.IsEmitting());
    EXPECT_TRUE(once.IsAlive());
    RunFrames(once, 16);
    EXPECT_FALSE(once.IsAlive());

    ParticleSimulation loop({.rate = 10.0f, .duration = 0.5f, .looping = true, .lifetime = 0.25f});
    loop.Play();
    RunFrames(loop, 600);
    EXPECT_TRUE(loop.IsEmitting());
    // After Stop the effect still counts as alive until its remaining particles have aged out.
    loop.Stop();
    RunFrames(loop, 16);
    EXPECT_FALSE(loop.IsAlive());
}

TEST(ParticleSimulation, LeavesWithinTheSpreadConeAtStartSpeed)
{
    ParticleSimulation sim(
        {.burstCount = 200, .rate = 0.0f, .startSpeed = 3.0f, .spreadAngle = 30.0f});
    sim.Play();
    // Turned to point the effect's up axis along +X.
    const EmitterPose pose{.position = {1, 2, 3}, .rotation = FromEuler({0.0f, 0.0f, -90.0f})};
    sim.Step(STEP, pose);
    ASSERT_EQ(sim.Particles().size(), 200u);
    for (const Particle& p : sim.Particles())
    {
        // Newborn particles sit exactly at the emitter despite their speed of 3, because the
        // emitting step does not move them.
        EXPECT_EQ(p.position, pose.position);
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        const float angle =
            glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), {1, 0, 0})));
        // The spread angle is measured from the axis to the cone's side, so the full opening is 60
        // degrees.
        EXPECT_LE(angle, 30.0f + 1e-3f);
    }
}

TEST(ParticleSimulation, GravityBendsTheFlight)
{
    ParticleSimulation sim({.burstCount = 1,
                            .rate = 0.0f,
                            .lifetime = 5.0f,
                            .startSpeed = 0.0f,
                            .gravity = {0.0f, -10.0f, 0.0f}});
    sim.Play();
    // One step for the birth and 60 of falling. Moving before accelerating would give 10 * (59 *
    // 60 / 2) / 3600 = 4.9167 instead, well outside the tolerance, so the order of integration is
    // fixed by this test.
    RunFrames(sim, 61);
    // 60 semi-implicit Euler steps of a second's fall: 10 * (60 * 61 / 2) / 3600.
    EXPECT_NEAR(sim.Particles()[0].position.y, -5.0833f, 1e-3f);
    EXPECT_NEAR(sim.Particles()[0].velocity.y, -10.0f, 1e-3f);
}

TEST(ParticleSimulation, SizeAndColourFollowTheirCurvesOverLife)
{
    ParticleEffectDesc desc{.burstCount = 1, .rate = 0.0f, .lifetime = 1.0f, .startSize = 2.0f};
    desc.sizeOverLife = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    desc.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    // The gradient has no colour keys, only alpha keys, and must then leave the start colour's
    // red, green and blue as they are.
    desc.colorOverLife = Gradient({}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    ParticleSimulation sim(desc);
    sim.Play();
    // After 31 steps the particle is 0.5 s old, half its life. Both curves then give 0.5, so the
    // size is 2 * 0.5 = 1 and the alpha 1 * 0.5.
    RunFrames(sim, 31);
    const Particle& p = sim.Particles()[0];
    EXPECT_NEAR(sim.SizeOf(p), 1.0f, 1e-4f);
    EXPECT_NEAR(sim.ColorOf(p).a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(sim.ColorOf(p).g, 0.5f);
}

TEST(ParticleSimulation, SameSeedSameParticlesOtherSeedOthers)
{
    // Lifetime, speed, direction and starting point all have a random range here. Without such
    // ranges two seeds could yield the same particles.
    const ParticleEffectDesc desc{.burstCount = 20,
                                  .rate = 40.0f,
                                  .lifetimeRandom = 0.5f,
                                  .startSpeedRandom = 0.5f,
                                  .spreadAngle = 90.0f,
                                  .emitRadius = 0.5f};
    ParticleSimulation a(desc);
    ParticleSimulation b(desc);
    ParticleEffectDesc reseeded = desc;
    reseeded.seed = 2;
    ParticleSimulation c(reseeded);
    for (ParticleSimulation* sim : {&a, &b, &c})
    {
        sim->Play();
        RunFrames(*sim, 20);
    }
    // The sizes must match before the loop indexes both lists with one counter.
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (std::size_t i = 0; i < a.Particles().size(); ++i)
    {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        EXPECT_EQ(a.Particles()[i].lifetime, b.Particles()[i].lifetime);
    }
    EXPECT_NE(a.Particles()[0].position, c.Particles()[0].position);
}

}  // namespace
}  // namespace ks
