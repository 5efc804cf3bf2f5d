// The game's effect templates: each plays where it is made and, once done,
// destroys itself, leaving nothing behind.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/particles/particle_effect.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class EffectTemplates : public ks::testing::EngineFixture,
                        public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override { Resources::SetRoot(KICKSTAND_ASSETS_DIR); }
};

TEST_P(EffectTemplates, PlayWhereMadeAndDestroyThemselvesWhenDone)
{
    std::string error;
    const Template effect = Template::Load(std::string("templates/effects/") + GetParam(), error);
    ASSERT_TRUE(effect) << error;
    SceneObject* made = Instantiate(effect, {3, 1, -2}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    Ref<ParticleEffect> played = made->GetComponent<ParticleEffect>();
    ASSERT_TRUE(played);
    Frames(1);
    ASSERT_FALSE(played->Simulation().Particles().empty());
    EXPECT_EQ(made->GetTransform().Position(), glm::vec3(3, 1, -2));

    // A looping effect (the scuffle cloud) goes on until it is stopped.
    if (played->effect.looping)
    {
        Frames(600);
        ASSERT_TRUE(played);
        played->Stop();
    }
    Frames(240);
    EXPECT_FALSE(played) << GetParam() << " is still there after four seconds";
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, EffectTemplates,
                         ::testing::Values("Splash.template", "Sparks.template", "Dust.template",
                                           "ScuffleCloud.template", "CatchFlash.template",
                                           "CoinSparkle.template"));

}  // namespace
}  // namespace ks
