#include "runner/coin.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/math/rotation.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace
{

using ks::SceneObject;
using Runner::Coin;

// Marks the effect copies so the test can find and count them.
class EffectMark : public ks::Component
{
};
const ks::ComponentType<EffectMark> EFFECT_MARK_COMPONENT("CoinTestEffectMark");

// A coin worth 5 at (2, 1, 30) spinning at 90 degrees per second, shrinking
// linearly over half a second, whose effect template sits 0.5 above its root.
class CoinTest : public ks::testing::EngineFixture
{
protected:
    void SetUp() override
    {
        assets.Write("templates/Sparkle.template", R"({"name": "Sparkle",
            "position": [0, 0.5, 0], "rotation": [0, 45, 0],
            "components": [{"type": "CoinTestEffectMark"}]})");
        assets.Write("templates/Coin.template", R"({"name": "Coin", "components": [
            {"type": "Coin", "fields": {"count": 5, "angularSpeed": 90, "scaleTime": 0.5,
             "collectVFX": "templates/Sparkle.template",
             "scaleCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]})");
        ks::Resources::SetRoot(assets.Path());
        std::string error;
        const ks::Template source = ks::Template::Load("templates/Coin.template", error);
        ASSERT_TRUE(source) << error;
        SceneObject* made = ks::Instantiate(source, {2, 1, 30}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(made, nullptr);
        coin = made->GetComponent<Coin>();
    }
    ks::testing::AssetFolder assets;
    Coin* coin = nullptr;
};

TEST_F(CoinTest, SpinsAboutItsOwnVerticalAxis)
{
    // Tilted, so that a spin about the world's vertical would differ.
    coin->GetTransform().SetRotation(ks::FromEuler({30, 0, 0}));
    Frames(30);  // half a second at 90 degrees per second
    const glm::quat expected = ks::FromEuler({30, 0, 0}) * ks::FromEuler({0, 45, 0});
    EXPECT_NEAR(std::abs(glm::dot(coin->GetTransform().Rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(CoinTest, CollectSpawnsTheEffectShrinksAndAnswersTheValueEveryTime)
{
    EXPECT_EQ(coin->Count(), 5);
    EXPECT_EQ(coin->Collect(), 5);
    std::vector<EffectMark*> effects = ks::FindAllOfType<EffectMark>();
    ASSERT_EQ(effects.size(), 1u);
    const ks::Transform& effect = effects[0]->GetTransform();
    EXPECT_EQ(effect.Parent(), nullptr);
    const glm::vec3 at = effect.Position();
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.5f, 1e-5f);
    EXPECT_NEAR(at.z, 30.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(effect.Rotation(), ks::FromEuler({0, 45, 0}))), 1.0f, 1e-5f);

    Frames(15);  // half of the shrink, on a linear curve
    EXPECT_NEAR(coin->GetTransform().LocalScale().x, 0.5f, 0.05f);
    EXPECT_TRUE(coin->GetObject().ActiveSelf());

    // A second pickup answers again and starts the shrink over from where it is.
    EXPECT_EQ(coin->Collect(), 5);
    EXPECT_EQ(ks::FindAllOfType<EffectMark>().size(), 2u);
    Frames(31);
    EXPECT_NEAR(coin->GetTransform().LocalScale().x, 0.0f, 1e-5f);
    EXPECT_TRUE(coin->GetObject().ActiveSelf());
}

}  // namespace
