/*
 * Checks the show animation of an interface element, which slides in from an offset while its
 * scale swells and settles. Settings are loaded from an asset written for each test; Activate
 * starts both movements and returns a task, and frames carry them on. Rest position and scale are
 * remembered from the first show, so an interrupted show must not shift later ones.
 */
#include "ui/bouncer.h"

#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"
#include "support/root_canvas.h"

namespace
{

using ks::SceneObject;
using UI::UIActivators::Bouncer;

// A linear slide over 0.5 s and a swell that rises to half way to double
// size and falls back, over 0.25 s.
constexpr const char* SETTINGS = R"({"type": "BouncersSettings", "fields": {
  "ScaleTime": 0.25, "ScaleCurve": [[0, 0, 4, 4], [0.5, 0.5, 0, 0], [1, 0, -4, -4]],
  "StartPositionOffset": [0, -100],
  "MoveTime": 0.5, "MoveCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]}})";

class BouncerTest : public ks::testing::EngineFixture
{
protected:
    // The setup is here and not in a constructor because a fatal assertion can be used only in a
    // function that returns void.
    void SetUp() override
    {
        assets.Write("resources/Pop.asset", SETTINGS);
        ks::Resources::SetRoot(assets.Path());
        SceneObject& canvas = ks::testing::CreateRootCanvas();
        SceneObject& element = SceneObject::Create(
            {.name = "Notice", .parent = &canvas.GetTransform(), .active = false});
        rect = &element.AddComponent<ks::RectTransform>();
        // This is the rest position; with the offset of (0, -100) a show starts at (40, 200).
        rect->anchoredPosition = {40, 300};
        bouncer = &element.AddComponent<Bouncer>();
        std::string error;
        bouncer->settings.Set("Pop.asset",
                              ks::Resources::Load<UI::BouncersSettings>("Pop.asset", &error));
        ASSERT_TRUE(bouncer->settings) << error;
    }
    ks::testing::AssetFolder assets;
    ks::RectTransform* rect = nullptr;
    Bouncer* bouncer = nullptr;
};

TEST_F(BouncerTest, SlidesInFromTheOffsetWhileTheScaleSwellsAndSettles)
{
    const ks::Task<> shown = bouncer->Activate();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(40, 200)) << "placed at rest + offset at once";

    Frames(8);  // 0.133 s: part way along both
    EXPECT_GT(rect->anchoredPosition.y, 200.0f);
    EXPECT_LT(rect->anchoredPosition.y, 300.0f);
    EXPECT_GT(rect->GetTransform().LocalScale().x, 1.0f);

    // That makes 38 frames, about 0.63 s, which is past the longer of the two times, the 0.5 s
    // slide.
    Frames(30);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(bouncer->IsCompleted());
    EXPECT_NEAR(rect->anchoredPosition.y, 300.0f, 1e-3f);
    EXPECT_NEAR(rect->GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(BouncerTest, RestPositionIsCapturedAtTheFirstShowOnly)
{
    bouncer->Activate().Forget();
    Frames(6);
    const glm::vec2 midway = rect->anchoredPosition;
    const float swollen = rect->GetTransform().LocalScale().x;
    // These two guards make sure the show really is cut off part way; at rest, the checks below
    // would prove nothing.
    ASSERT_NE(midway.y, 300.0f);
    ASSERT_GT(swollen, 1.0f);

    bouncer->Deactivate().Forget();  // the show stops where it is
    EXPECT_EQ(rect->anchoredPosition, midway);
    EXPECT_FALSE(bouncer->GetObject().ActiveSelf());

    bouncer->Activate().Forget();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(40, 200)) << "from the first rest, not from midway";
    EXPECT_EQ(rect->GetTransform().LocalScale(), glm::vec3(1.0f)) << "from the rest scale";
    // The second show must run its full course from the start, so it gets more than the 0.5 s of
    // the slide again.
    Frames(40);
    EXPECT_NEAR(rect->anchoredPosition.y, 300.0f, 1e-3f);
    EXPECT_NEAR(rect->GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

// The bouncer sits on a separate object without a rectangle, and moves the picture it is given
// instead.
TEST_F(BouncerTest, AnimatesItsBodyWhenOneIsSet)
{
    SceneObject& picture =
        SceneObject::Create({.name = "Picture", .parent = &rect->GetTransform()});
    auto& pictureRect = picture.AddComponent<ks::RectTransform>();
    SceneObject& holder = SceneObject::Create({.name = "Holder", .active = false});
    auto& withBody = holder.AddComponent<Bouncer>();
    withBody.body = &pictureRect;
    withBody.settings = bouncer->settings;
    // The picture's parent was created inactive, which would leave the picture inactive in the
    // hierarchy too.
    rect->GetObject().SetActive(true);

    withBody.Activate().Forget();
    // The picture's rest position is the default (0, 0), so the offset alone gives its start.
    EXPECT_EQ(pictureRect.anchoredPosition, glm::vec2(0, -100));
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(40, 300)) << "its own rectangle is left alone";
}

}  // namespace
