/*
 * Checks that an interface marker is placed over a world point, taken from a fixed position or a
 * followed transform. Each test sets the attacher's targets, runs a frame and compares the marker
 * with the point's projection through the same camera. A fixed position takes precedence, and with
 * no target left the marker keeps its last place.
 */
#include "ui/to_world_attacher.h"

#include <gtest/gtest.h>

#include "platform/interface/rect_transform.h"
#include "platform/screen_position.h"
#include "support/engine_fixture.h"
#include "support/root_canvas.h"

namespace
{

using ks::SceneObject;

class ToWorldAttacherTest : public ks::testing::EngineFixture
{
protected:
    ToWorldAttacherTest()
    {
        SceneObject& eye = SceneObject::Create("Main Camera");
        eye.GetTransform().SetPosition({0, 2, -10});
        camera = &eye.AddComponent<ks::Camera>();
        SceneObject& canvas = ks::testing::CreateRootCanvas();
        SceneObject& marker =
            SceneObject::Create({.name = "Marker", .parent = &canvas.GetTransform()});
        rect = &marker.AddComponent<ks::RectTransform>();
        attacher = &marker.AddComponent<UI::ToWorldAttacher>();
    }

    // Drops the depth, since only the place on the screen is compared.
    glm::vec2 ScreenOf(const glm::vec3& world) const
    {
        const glm::vec3 s = ks::ScreenPosition(*camera, world);
        return {s.x, s.y};
    }
    void ExpectAt(const glm::vec3& world) const
    {
        const glm::vec2 expected = ScreenOf(world);
        EXPECT_NEAR(rect->Position().x, expected.x, 1e-2f);
        EXPECT_NEAR(rect->Position().y, expected.y, 1e-2f);
    }

    ks::Camera* camera = nullptr;
    ks::RectTransform* rect = nullptr;
    UI::ToWorldAttacher* attacher = nullptr;
};

TEST_F(ToWorldAttacherTest, StaysWhereItIsWithNothingToFollow)
{
    rect->anchoredPosition = {12, 34};
    Frames(2);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(12, 34));
}

TEST_F(ToWorldAttacherTest, AFixedPointWinsUntilClearedThenTheTransformIsFollowed)
{
    SceneObject& bike = SceneObject::Create("Bicycle");
    bike.GetTransform().SetPosition({3, 0, 5});
    // Both targets are set together so that the first frame shows which one wins.
    attacher->AttachedTransform = &bike.GetTransform();
    attacher->AttachedPosition = glm::vec3(-2, 1, 4);
    attacher->Offset = {0, 1, 0};
    Frames(1);
    // The offset is added in world space before projection: (-2, 1, 4) + (0, 1, 0).
    ExpectAt({-2, 2, 4});

    // Clearing the fixed point is enough to fall back to the transform, which was set all along:
    // (3, 0, 5) + (0, 1, 0).
    attacher->AttachedPosition.reset();
    Frames(1);
    ExpectAt({3, 1, 5});

    bike.GetTransform().SetPosition({4, 0, 8});  // moves: followed every frame
    Frames(1);
    ExpectAt({4, 1, 8});
}

TEST_F(ToWorldAttacherTest, StopsWhenTheFollowedTransformIsDestroyed)
{
    SceneObject& bike = SceneObject::Create("Bicycle");
    bike.GetTransform().SetPosition({1, 0, 3});
    attacher->AttachedTransform = &bike.GetTransform();
    Frames(1);
    // Taken after a frame of following, so it is a place the attacher chose and not the marker's
    // starting point.
    const glm::vec2 last = rect->anchoredPosition;
    ks::Destroy(bike);
    // The frames cover both the destruction itself and an update after it, neither of which may
    // move the marker.
    Frames(2);
    EXPECT_EQ(rect->anchoredPosition, last);
}

}  // namespace
