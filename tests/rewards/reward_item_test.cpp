/*
 * Checks a reward icon's flight from the screen point of a world position to a destination on the
 * canvas. The fixture builds a scene and instantiates one icon in its container. The tests start
 * MoveTo and keep its task, stepping frames between samples when the icon can fly.
 */
#include "rewards/reward_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards/reward_test_scene.h"
#include "support/engine_fixture.h"

namespace
{

using RewardSystem::RewardItem;

class RewardItemTest : public ks::testing::EngineFixture
{
protected:
    RewardItemTest()
    {
        ks::SceneObject* made = ks::Instantiate(scene.icon, &scene.container->GetTransform());
        // A constructor cannot use ASSERT_NE, so a failed instantiation leaves item null for the
        // test body to check.
        item = made != nullptr ? made->GetComponent<RewardItem>() : nullptr;
    }

    rewards_test::RewardScene scene;
    RewardItem* item = nullptr;
};

TEST_F(RewardItemTest, HoversOverTheWorldPointThenFliesToTheDestination)
{
    ASSERT_NE(item, nullptr);
    const glm::vec3 pickup{2, 1, 5};
    const ks::Task<> flight = item->MoveTo(*scene.destination, pickup);

    Frames(12);  // 0.2 s: pinned, and it follows the camera's move
    scene.camera->GetTransform().SetPosition({1, 0, -10});
    Frames(1);
    // Projected after the camera has moved, so an icon still at its starting screen point would
    // miss it.
    const glm::vec2 pinned = scene.ScreenOf(pickup);
    EXPECT_NEAR(item->RectTransform()->Position().x, pinned.x, 1e-2f);
    EXPECT_NEAR(item->RectTransform()->Position().y, pinned.y, 1e-2f);

    Frames(20);  // 0.55 s: on the way
    const glm::vec2 target = scene.destination->Position();
    const glm::vec2 midway = item->RectTransform()->Position();
    EXPECT_FALSE(flight.IsCompleted());
    // Far from both ends rules out an icon still hovering as well as one that jumped to the
    // target. By now 12 + 1 + 20 = 33 frames have run, 33 / 60 = 0.55 s.
    EXPECT_GT(glm::distance(midway, pinned), 1.0f);
    EXPECT_GT(glm::distance(midway, target), 1.0f);

    Frames(10);  // 0.72 s
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_NEAR(glm::distance(item->RectTransform()->Position(), target), 0.0f, 1e-2f);
    EXPECT_FALSE(item->toWorldAttacher->AttachedPosition.has_value()) << "unpinned after 400 ms";
    EXPECT_TRUE(item->activator->IsCompleted()) << "shown";
}

// An icon template authored without a RectTransform stays where it is, and
// the one line names the template and the item.
TEST_F(RewardItemTest, AnIconWithoutARectTransformIsNamedAndStays)
{
    scene.assets.Write("templates/ui/Flat.template", R"({"name": "Flat", "components": [
        {"type": "RewardItem"}]})");
    std::string error;
    const ks::Template flat = ks::Template::Load("templates/ui/Flat.template", error);
    ASSERT_TRUE(flat) << error;
    ks::SceneObject* made = ks::Instantiate(flat, &scene.container->GetTransform());
    ASSERT_NE(made, nullptr);
    const ks::Task<> flight =
        made->GetComponent<RewardItem>()->MoveTo(*scene.destination, {0, 0, 5});
    // No frame runs after MoveTo, so the task must finish inside the call.
    EXPECT_TRUE(flight.IsCompleted());
    // Comparing the whole list also fails on a second error line.
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{"assets/templates/ui/Flat.template: object \"Flat\": "
                                       "component RewardItem: has no RectTransform to fly"});
}

}  // namespace
