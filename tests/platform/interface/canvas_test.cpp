/*
 * Checks how a canvas scales to the screen and how anchored rectangles follow it. Two tests call
 * the plain factor functions against the 1080x1920 reference resolution. The third places elements
 * on a canvas in an engine, changes the screen size and reads their pixel rectangles at once, with
 * no frame run in between.
 */
#include "platform/interface/canvas.h"

#include <gtest/gtest.h>

#include "platform/interface/rect_transform.h"
#include "platform/rendering/screen.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

TEST(CanvasScaleFactorTest, BlendsWidthAndHeightRatiosInLogSpace)
{
    struct Case
    {
        glm::vec2 screen;
        float match;
        float expected;
    };
    // The two ratios are width / 1080 and height / 1920, and the match value blends their
    // logarithms, so 0.5 gives the geometric mean. In landscape they are about 1.78 and 0.56,
    // whose product is 1; a plain average would give about 1.17.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},  // the reference itself
        {{540, 960}, 0.0f, 0.5f},    // same aspect: every match gives the same
        {{540, 960}, 1.0f, 0.5f},
        {{1080, 2400}, 0.0f, 1.0f},        // a taller phone, following the width
        {{1080, 2400}, 1.0f, 1.25f},       // ... or the height
        {{1080, 2400}, 0.5f, 1.1180340f},  // sqrt(1 * 1.25)
        {{1920, 1080}, 0.5f, 1.0f},        // landscape: sqrt(16/9 * 9/16)
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(CanvasScaleFactor(c.screen, REFERENCE_RESOLUTION, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScaleFactorTest, AnExpandingCanvasFitsTheWholeReferenceOnEveryScreen)
{
    // The smaller ratio wins. For 1536x2048 they are about 1.42 and 1.07, so the height decides;
    // for 2048x1536 the height gives 1536 / 1920 = 0.8.
    const std::pair<glm::vec2, float> cases[] = {
        {{1080, 1920}, 1.0f},      // 9:16
        {{1080, 2520}, 1.0f},      // 9:21: the width decides, the height gains room
        {{180, 930}, 1.0f / 6},    // a very tall window
        {{1536, 2048}, 2048.0f / 1920},  // a 3:4 tablet: the height decides
        {{2048, 1536}, 0.8f},      // the tablet turned
    };
    for (const auto& [screen, expected] : cases)
    {
        EXPECT_NEAR(CanvasExpandFactor(screen, REFERENCE_RESOLUTION), expected, 1e-5f)
            << screen.x << "x" << screen.y;
        EXPECT_LE(REFERENCE_RESOLUTION.x * expected, screen.x + 1e-3f);
        EXPECT_LE(REFERENCE_RESOLUTION.y * expected, screen.y + 1e-3f);
    }
}

class AnchorTest : public testing::EngineFixture
{
protected:
    void TearDown() override
    {
        // The screen size outlasts the fixture, so it is put back for the tests that follow.
        Screen::SetSize(Screen::DEFAULT_SIZE);
        EngineFixture::TearDown();
    }

    RectTransform& Element(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                           glm::vec2 position, glm::vec2 size)
    {
        auto& rect = SceneObject::Create({.name = "Element", .parent = &canvas.GetTransform()})
                         .AddComponent<RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        // This is added to the span between the anchors: the full size where they coincide, a
        // difference where they stretch.
        rect.sizeDelta = size;
        return rect;
    }

    SceneObject& canvas = []() -> SceneObject&
    {
        SceneObject& o = SceneObject::Create("Canvas");
        // A match of 0 follows the width alone, which keeps the scale in the test below a simple
        // width / 1080.
        o.AddComponent<Canvas>().matchWidthOrHeight = 0.0f;
        o.AddComponent<RectTransform>();
        return o;
    }();
};

TEST_F(AnchorTest, CornerAnchorsKeepTheirMarginsOnEveryAspectRatio)
{
    // A 200x100 counter 40 units in from the top-right corner.
    RectTransform& counter = Element({1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100});
    // A bar stretched across the bottom with 20 units of margin each side.
    RectTransform& bar = Element({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 60});
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400),
                                  glm::ivec2(720, 1280), glm::ivec2(1200, 1600)})
    {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Screen::SetSize(size);
        // One canvas unit is k pixels. At 540 wide k is 0.5, so the counter's right edge is at 540
        // - 20 = 520 and the counter is 100 pixels wide.
        const float k = static_cast<float>(size.x) / 1080.0f;  // matching the width
        const ScreenRect c = counter.Rect();
        EXPECT_NEAR(c.max.x, static_cast<float>(size.x) - 40 * k, 1e-3f);
        EXPECT_NEAR(c.max.y, static_cast<float>(size.y) - 40 * k, 1e-3f);
        EXPECT_NEAR(c.Size().x, 200 * k, 1e-3f);
        EXPECT_NEAR(c.Size().y, 100 * k, 1e-3f);

        // The bar's size of -40 is taken off the full width, 20 units a side: at 540 wide it runs
        // from 10 to 530.
        const ScreenRect b = bar.Rect();
        EXPECT_NEAR(b.min.x, 20 * k, 1e-3f);
        EXPECT_NEAR(b.max.x, static_cast<float>(size.x) - 20 * k, 1e-3f);
        EXPECT_NEAR(b.min.y, 30 * k, 1e-3f);
        // Dividing by k undoes the scaling, so this is 1080 - 40 = 1040 on each of the screens.
        EXPECT_NEAR(bar.Width(), static_cast<float>(size.x) / k - 40, 1e-2f)
            << "width in canvas units";
    }
}

}  // namespace
}  // namespace ks
