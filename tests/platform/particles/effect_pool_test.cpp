/*
 * Exercises the reuse of short particle effects. SpawnEffect hands out a playing instance of a
 * template; once done it is deactivated and kept, and a later spawn brings it back. PrepareEffects
 * fills that store ahead of need. A reused instance has to match a copy newly made by Instantiate
 * in pose and in particle positions, frame by frame, while a template with a child object is not
 * reused at all.
 */
#include "platform/particles/effect_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/scene_data_fixture.h"
#include "platform/particles/particle_effect.h"

namespace ks::testing
{
namespace
{

// The fixed seed makes each play give the same particles, which the exact comparisons rely on. The
// short duration and lifetime let the effect finish well within the 60 frames the tests wait.
constexpr const char* PUFF = R"({"name": "Puff", "position": [0, 1, 0], "rotation": [0, 90, 0],
  "components": [{"type": "ParticleEffect", "fields": {"playOnAwake": true, "destroyWhenDone": true,
    "effect": {"burstCount": 6, "rate": 0, "duration": 0.05, "lifetime": 0.2, "lifetimeRandom": 0.5,
               "startSpeed": 2, "startSpeedRandom": 0.5, "spreadAngle": 180, "seed": 7}}}]})";

class EffectPoolTest : public SceneDataFixture
{
protected:
    // A failed load is reported but does not stop the test, so the caller then gets an empty
    // template.
    Template Load(const char* path, const char* text)
    {
        assets.Write(path, text);
        std::string error;
        Template loaded = Template::Load(path, error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    // The object must have a ParticleEffect, as the result of GetComponent is not checked.
    // Comparing two of these lists also compares the number and order of the particles.
    static std::vector<glm::vec3> Positions(const SceneObject& object)
    {
        std::vector<glm::vec3> at;
        for (const Particle& p : object.GetComponent<ParticleEffect>()->Simulation().Particles())
        {
            at.push_back(p.position);
        }
        return at;
    }
};

TEST_F(EffectPoolTest, ADoneEffectIsPutAwayAndPlaysAgainAsAFreshOne)
{
    const Template puff = Load("templates/Puff.template", PUFF);
    SceneObject* first = SpawnEffect(puff);
    ASSERT_NE(first, nullptr);
    // The raw pointer cannot tell whether its object was destroyed; the Ref turns false when it
    // is, so it is checked before the pointer is used again.
    const Ref<SceneObject> kept(first);
    // Moved off the template's (0, 1, 0), so the later position check shows that the pose was set
    // back.
    first->GetTransform().SetPosition({5, 0, 5});
    Frames(1);
    EXPECT_FALSE(Positions(*first).empty());

    // A second spawn while the first still shows is an object of its own.
    // A turned one cannot be set back exactly, so it goes when met.
    SceneObject* second = SpawnEffect(puff);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    const Ref<SceneObject> turned(second);
    second->GetTransform().SetEulerAngles({0, 30, 0});

    Frames(60);
    ASSERT_TRUE(kept) << "put away, not destroyed";
    EXPECT_FALSE(first->ActiveSelf());
    // Finishing alone does not remove the turned one; it is gone only after the next spawn.
    ASSERT_TRUE(turned);

    // Played again: the template's pose and the same particles as an
    // instance made afresh, frame for frame.
    SceneObject* again = SpawnEffect(puff);
    EXPECT_EQ(again, first);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    SceneObject* fresh = Instantiate(puff);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(again->GetTransform().LocalRotation(), fresh->GetTransform().LocalRotation());
    // Both started in the same frame, so they must be stepped together to stay comparable.
    for (int frame = 0; frame < 8; ++frame)
    {
        Frames(1);
        ASSERT_EQ(Positions(*again), Positions(*fresh)) << "frame " << frame;
    }
    EXPECT_FALSE(turned);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EffectPoolTest, PreparedEffectsWaitPutAwayAndAreSpawnedFirstMadeFirst)
{
    const Template puff = Load("templates/Puff.template", PUFF);
    // The true makes the search include inactive objects; without it the waiting effects would not
    // be counted.
    const auto puffs = [] { return FindAllOfType<ParticleEffect>(true).size(); };
    PrepareEffects(puff, 2);
    ASSERT_EQ(puffs(), 2u);
    // The number is how many should be waiting, not how many to add: 2 wait, 2 are asked for, none
    // is made.
    PrepareEffects(puff, 2);
    EXPECT_EQ(puffs(), 2u) << "two wait already";
    std::vector<SceneObject*> made;
    for (ParticleEffect* effect : FindAllOfType<ParticleEffect>(true))
    {
        made.push_back(&effect->GetObject());
        EXPECT_FALSE(made.back()->ActiveSelf());
    }

    SceneObject* first = SpawnEffect(puff);
    SceneObject* second = SpawnEffect(puff);
    EXPECT_EQ(first, made[0]);
    EXPECT_EQ(second, made[1]);
    SceneObject* third = SpawnEffect(puff);
    EXPECT_EQ(puffs(), 3u) << "a third at once is made";
    ASSERT_NE(third, nullptr);
    SceneObject* fresh = Instantiate(puff);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(first->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    // A prepared effect has to begin its play at the spawn. Had it begun while waiting, it would
    // be ahead of the fresh copy here.
    for (int frame = 0; frame < 8; ++frame)
    {
        Frames(1);
        ASSERT_EQ(Positions(*first), Positions(*fresh)) << "frame " << frame;
    }

    const Template withChild = Load("templates/PuffWithChild.template",
                                    R"({"name": "Puff", "components": [{"type": "ParticleEffect",
      "fields": {"playOnAwake": true, "destroyWhenDone": true,
                 "effect": {"burstCount": 3, "rate": 0, "duration": 0.05, "lifetime": 0.1}}}],
      "children": [{"name": "Glow"}]})");
    // Counted right before the call, because the fresh copy destroys itself once done and would
    // lower a count taken over a longer time.
    const std::size_t before = puffs();
    PrepareEffects(withChild, 2);
    Frames(1);
    EXPECT_EQ(puffs(), before) << "an effect that is not reused is not made ahead";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EffectPoolTest, AnEffectWithMoreThanItsParticlesIsMadeAndDestroyedEachTime)
{
    // The child "Glow" is what keeps this effect from being reused.
    const Template withChild = Load("templates/PuffWithChild.template",
                                    R"({"name": "Puff", "components": [{"type": "ParticleEffect",
      "fields": {"playOnAwake": true, "destroyWhenDone": true,
                 "effect": {"burstCount": 3, "rate": 0, "duration": 0.05, "lifetime": 0.1}}}],
      "children": [{"name": "Glow"}]})");
    SceneObject* first = SpawnEffect(withChild);
    ASSERT_NE(first, nullptr);
    const Ref<SceneObject> kept(first);
    Frames(60);
    EXPECT_FALSE(kept) << "destroyed as Instantiate's copy is";
    SceneObject* second = SpawnEffect(withChild);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->ActiveSelf());
}

}  // namespace
}  // namespace ks::testing
