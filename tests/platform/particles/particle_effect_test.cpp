/*
 * Drives effect components through whole engine frames and checks when they play, when they end
 * and what they hand to the renderer. Settings are written into the component's description,
 * playing starts on activation or by an explicit call, and the frames that follow emit and age the
 * particles. A Ref to the component turns false once it is destroyed, which is how
 * self-destruction is observed. The drawing tests collect from all effects at once, so they tell
 * them apart by position.
 */
#include "platform/particles/particle_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine.h"
#include "platform/math/rotation.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class ParticleEffectTest : public ks::testing::EngineFixture
{
protected:
    // What an effect template holds: plays on creation, goes when done.
    ParticleEffect& Splash(bool looping)
    {
        // The object starts inactive so that the description and both flags are in place before
        // SetActive(true) lets playOnAwake act. Activating it first would start the effect on
        // default settings.
        SceneObject& object = SceneObject::Create({.name = "Splash", .active = false});
        ParticleEffect& effect = object.AddComponent<ParticleEffect>();
        effect.effect = {.burstCount = 8,
                         .rate = 0.0f,
                         .duration = 0.25f,
                         .looping = looping,
                         .lifetime = 0.5f,
                         .startSpeed = 1.0f};
        effect.playOnAwake = true;
        effect.destroyWhenDone = true;
        object.SetActive(true);
        return effect;
    }
};

TEST_F(ParticleEffectTest, AOneShotTemplatePlaysOnCreationAndDestroysItself)
{
    Ref<ParticleEffect> splash = Splash(false);
    Frames(1);
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->Simulation().Particles().size(), 8u);
    // The burst is born in frame 1 at age 0, so after frame 30 it is 29/60 s old, just short of
    // its 0.5 s lifetime. It dies in frame 31, and by frame 32 the object must be gone too.
    Frames(29);
    EXPECT_TRUE(splash);  // the last particles are still out
    Frames(2);
    EXPECT_FALSE(splash);
}

TEST_F(ParticleEffectTest, ALoopingTemplateStaysUntilStopped)
{
    Ref<ParticleEffect> splash = Splash(true);
    // 300 frames are five seconds, or twenty loops of 0.25 s, so destroyWhenDone must not act
    // between loops.
    Frames(300);
    ASSERT_TRUE(splash);
    splash->Stop();
    // Stop ends emission only. Particles already out live up to 0.5 s more, which is 30 frames,
    // and two further frames leave room for the destruction.
    Frames(32);
    EXPECT_FALSE(splash);
}

TEST_F(ParticleEffectTest, ASceneEffectPlaysWhereItIsPlacedAndStays)
{
    SceneObject& object = SceneObject::Create({.name = "Fighting", .localPosition = {0, 0.5f, 0}});
    ParticleEffect& cloud = object.AddComponent<ParticleEffect>();
    cloud.effect = {
        .burstCount = 3, .rate = 0.0f, .duration = 0.1f, .lifetime = 0.1f, .startSpeed = 0.0f};
    // Neither playOnAwake nor destroyWhenDone is set here, so nothing may play until it is asked
    // to.
    Frames(5);
    EXPECT_FALSE(cloud.IsAlive());

    // The position is in world space. Taken relative to the object, which stands at y = 0.5, it
    // would put the particles at y = 1.
    cloud.PlayAt({0.75f, 0.5f, 0});
    Frames(1);
    ASSERT_EQ(cloud.Simulation().Particles().size(), 3u);
    EXPECT_EQ(cloud.Simulation().Particles()[0].position, glm::vec3(0.75f, 0.5f, 0));
    Frames(20);
    EXPECT_FALSE(cloud.IsAlive());
    EXPECT_FALSE(object.IsBeingDestroyed());
}

TEST_F(ParticleEffectTest, DrawsOneCameraFacingQuadPerParticle)
{
    SceneObject& object = SceneObject::Create({.name = "Sparks", .localPosition = {1, 2, 3}});
    ParticleEffect& sparks = object.AddComponent<ParticleEffect>();
    sparks.effect = {.burstCount = 4, .rate = 0.0f, .startSpeed = 0.0f, .startSize = 0.5f};
    sparks.effect.startColor = {1.0f, 0.8f, 0.2f, 0.6f};
    sparks.Play();
    Frames(1);

    // A camera turned about two axes makes a quad left in world orientation fail the facing check.
    const glm::quat camera = FromEuler({30, 45, 0});
    std::vector<MeshDraw> draws;
    ParticleEffect::CollectDraws(camera, draws);
    ASSERT_EQ(draws.size(), 4u);
    for (const MeshDraw& draw : draws)
    {
        EXPECT_TRUE(draw.transparent);
        EXPECT_EQ(draw.baseColor, sparks.effect.startColor);
        EXPECT_EQ(glm::vec3(draw.model[3]), glm::vec3(1, 2, 3));
        // The quad's normal (-Z) points back at the camera, half a unit wide.
        const glm::vec3 facing = glm::normalize(glm::vec3(draw.model * glm::vec4(0, 0, -1, 0)));
        // With w = 0 the model's translation drops out, and normalising removes the quad's size,
        // so only its direction is compared.
        EXPECT_NEAR(glm::dot(facing, camera * glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(draw.model[0])), 0.5f, 1e-5f);
    }
}

TEST_F(ParticleEffectTest, AnAdditiveEffectsParticlesAreDrawnAdditiveAndOthersByAlpha)
{
    const struct
    {
        const char* name;
        float x;
        bool additive;
    } effects[] = {{"Sparks", -2.0f, true}, {"Dust", 2.0f, false}};
    const Color tint{0.9f, 0.6f, 0.2f, 0.5f};
    for (const auto& e : effects)
    {
        SceneObject& object = SceneObject::Create({.name = e.name, .localPosition = {e.x, 0, 0}});
        ParticleEffect& effect = object.AddComponent<ParticleEffect>();
        effect.effect = {.burstCount = 3,
                         .rate = 0.0f,
                         .startSpeed = 0.0f,
                         .startColor = tint,
                         .additive = e.additive};
        effect.Play();
    }
    Frames(1);

    std::vector<MeshDraw> draws;
    ParticleEffect::CollectDraws(glm::quat(1, 0, 0, 0), draws);
    ASSERT_EQ(draws.size(), 6u);
    for (const auto& e : effects)
    {
        // Draws are matched by exact x, with no assumption about their order. This works because
        // the particles have no speed and stay at exactly -2 or 2, values a float holds without
        // rounding.
        const auto own = std::count_if(draws.begin(), draws.end(),
                                       [&](const MeshDraw& d) { return d.model[3].x == e.x; });
        EXPECT_EQ(own, 3) << e.name;
        for (const MeshDraw& draw : draws)
        {
            if (draw.model[3].x == e.x)
            {
                EXPECT_TRUE(draw.transparent) << e.name;
                EXPECT_EQ(draw.blend, e.additive ? BlendMode::Additive : BlendMode::Alpha)
                    << e.name;
                // Additive ones shine by emission alone, unlit; alpha ones are lit too.
                EXPECT_EQ(draw.baseColor, e.additive ? Color(0, 0, 0, tint.a) : tint) << e.name;
                EXPECT_EQ(draw.emissionColor, Color(tint.r, tint.g, tint.b, 1)) << e.name;
            }
        }
    }
}

}  // namespace
}  // namespace ks
