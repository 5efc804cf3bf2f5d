#include "platform/tween/interface_tweens.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/curve.h"
#include "platform/interface/rect_transform.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/transform_tweens.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

// A show animation as the interface bouncers play it: slide back to rest and
// swell, both on curves, in one sequence.
class BounceShow : public ks::testing::EngineFixture
{
protected:
    Sequence Show()
    {
        rect.anchoredPosition = REST + glm::vec2(0, -200);
        Sequence s = Tweens().NewSequence();
        s.Insert(0.0f, AnchorTo(rect, REST, 0.5f).SetEase(overshoot));
        s.Insert(0.0f, ScaleTo(rect.GetTransform(), 2.0f, 0.5f).SetEase(swell));
        return s;
    }

    static constexpr glm::vec2 REST{40, 300};
    SceneObject& element = SceneObject::Create("Element");
    RectTransform& rect = element.AddComponent<RectTransform>();
    // Past 1 at half time, then back to 1: the element overshoots its rest.
    AnimationCurve overshoot{{{0, 0, 0, 0}, {0.5f, 1.25f, 0, 0}, {1, 1, 0, 0}}};
    // Up to 1 and back to 0: the element swells to double size and returns.
    AnimationCurve swell{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
};

TEST_F(BounceShow, CurvesDriveTheWayAndMayOvershoot)
{
    Sequence show = Show();
    Frames(15);
    EXPECT_NEAR(rect.anchoredPosition.y, 300.0f + 0.25f * 200.0f, 1e-3f);  // past its rest
    EXPECT_NEAR(rect.GetTransform().LocalScale().x, 2.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(rect.anchoredPosition, REST);
    EXPECT_NEAR(rect.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(show.IsActive());
}

TEST_F(BounceShow, StoppedAtOnceWithOrWithoutItsEnd)
{
    Sequence show = Show();
    Frames(6);
    show.Kill();
    const glm::vec2 heldAt = rect.anchoredPosition;
    Frames(30);
    EXPECT_EQ(rect.anchoredPosition, heldAt);
    EXPECT_NE(heldAt, REST);

    // The next show swells from the size the cut one left, and returns to it.
    const float size = rect.GetTransform().LocalScale().x;
    EXPECT_GT(size, 1.0f);
    Sequence again = Show();
    Frames(6);
    again.Kill(true);
    EXPECT_EQ(rect.anchoredPosition, REST);
    EXPECT_NEAR(rect.GetTransform().LocalScale().x, size, 1e-4f);
}

TEST_F(BounceShow, DiesWithTheElement)
{
    Tween slide = AnchorTo(rect, REST, 1.0f);
    Destroy(rect);
    Frames(2);
    EXPECT_FALSE(slide.IsActive());
}

}  // namespace
}  // namespace ks
