/*
 * Checks how a RectTransform turns anchors, pivot, offset and size into a rectangle on the screen.
 * Position and Rect answer in pixels, while Size, Width and the layout fields are in canvas units.
 * The tests set fields directly and read the result without running a frame, first for one
 * element, then for nested, repositioned and scaled ones.
 */
#include "platform/interface/rect_transform.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/root_canvas.h"

namespace ks
{
namespace
{

// The default 540x960 screen is half the reference: one canvas unit is half
// a pixel.
class RectTransformTest : public testing::EngineFixture
{
protected:
    // Leaves the layout fields at their defaults, which centre the element in its parent; several
    // tests rely on that for fields they do not set.
    RectTransform& Child(SceneObject& parent, const char* name)
    {
        return SceneObject::Create({.name = name, .parent = &parent.GetTransform()})
            .AddComponent<RectTransform>();
    }

    SceneObject& canvas = testing::CreateRootCanvas();
};

TEST_F(RectTransformTest, PivotAndAnchoredPositionPlaceTheRectangle)
{
    RectTransform& panel = Child(canvas, "Panel");
    panel.anchorMin = panel.anchorMax = {0.5f, 0.5f};
    panel.pivot = {0.0f, 1.0f};  // top-left corner placed
    panel.anchoredPosition = {100, -200};
    panel.sizeDelta = {400, 300};
    // The anchor is the screen centre {270, 480}. The offset {100, -200} is {50, -100} in pixels,
    // so the pivot lands on {320, 380}. With the pivot at the top left, the 200x150 pixel
    // rectangle extends right and down from there.
    EXPECT_EQ(panel.Position(), glm::vec2(270 + 50, 480 - 100));
    EXPECT_EQ(panel.Rect().min, glm::vec2(320, 380 - 150));
    EXPECT_EQ(panel.Rect().max, glm::vec2(320 + 200, 380));
    EXPECT_EQ(panel.Size(), glm::vec2(400, 300));
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInTheirParentsRectangle)
{
    RectTransform& panel = Child(canvas, "Panel");
    panel.sizeDelta = {400, 200};  // centred: pixels 170..370 x 430..530
    RectTransform& stretched = Child(panel.GetObject(), "Fill");
    stretched.anchorMin = {0, 0};
    stretched.anchorMax = {1, 1};
    stretched.sizeDelta = {-20, -20};  // 10 units in from every edge
    EXPECT_EQ(stretched.Rect().min, glm::vec2(175, 435));
    EXPECT_EQ(stretched.Rect().max, glm::vec2(365, 525));
    EXPECT_EQ(stretched.Width(), 380.0f);
    stretched.SetWidth(100);
    // The anchors already span the parent's 400 units, and sizeDelta holds the difference: 100 -
    // 400 = -300.
    EXPECT_EQ(stretched.sizeDelta.x, -300.0f);
    EXPECT_EQ(stretched.Width(), 100.0f);
}

TEST_F(RectTransformTest, SetPositionPutsThePivotOnTheScreenPoint)
{
    RectTransform& panel = Child(canvas, "Panel");
    panel.anchorMin = panel.anchorMax = {1, 0};
    panel.anchoredPosition = {-300, 300};
    RectTransform& icon = Child(panel.GetObject(), "Icon");
    icon.anchorMin = icon.anchorMax = {0, 1};
    icon.pivot = {0.25f, 0.75f};
    // With the parent doubled, one unit of the icon's offset moves it a whole pixel, not half.
    // SetPosition has to undo the parent's scale as well as the canvas factor, the corner anchor
    // and the uneven pivot.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    // The last target lies outside the screen: positions are not clamped to it.
    for (const glm::vec2 target : {glm::vec2(10, 20), glm::vec2(500, 900), glm::vec2(-40, 1000)})
    {
        icon.SetPosition(target);
        EXPECT_NEAR(icon.Position().x, target.x, 1e-3f);
        EXPECT_NEAR(icon.Position().y, target.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, ScaleGrowsTheElementAndItsChildrenAboutThePivot)
{
    RectTransform& panel = Child(canvas, "Panel");
    panel.sizeDelta = {200, 200};  // pixels 220..320 x 430..530
    panel.pivot = {0, 0};
    panel.anchoredPosition = {-100, -100};
    RectTransform& inner = Child(panel.GetObject(), "Inner");
    inner.anchorMin = inner.anchorMax = {1, 1};
    inner.sizeDelta = {20, 20};
    // Both values are taken before scaling; the check further down compares against them.
    const glm::vec2 corner = panel.Rect().min;
    const glm::vec2 innerBefore = inner.Rect().Center();
    panel.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    EXPECT_EQ(panel.Rect().min, corner) << "the pivot stays put";
    EXPECT_EQ(panel.Rect().Size(), glm::vec2(150, 150));
    // The corner is {220, 430} and the inner centre starts at {320, 530}, 100 pixels away on both
    // axes. Scaled by 1.5 that becomes 150, so the centre moves to {370, 580}.
    EXPECT_EQ(inner.Rect().Center(), corner + (innerBefore - corner) * 1.5f);
    EXPECT_EQ(inner.Rect().Size(), glm::vec2(15, 15));
    EXPECT_EQ(panel.Size(), glm::vec2(200, 200)) << "sizes are before scale";
}

}  // namespace
}  // namespace ks
