/*
 * Projects known world points through a tilted camera and checks where they land on the screen,
 * then sends a result back through the camera's inverse calls. The projection depends on a screen
 * size that is shared between tests, so the fixture puts the default size back after each one.
 * Both tests build the same camera, whose axis passes through the world origin.
 */
#include "platform/screen_position.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/rendering/screen.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class ScreenPositionTest : public testing::EngineFixture
{
protected:
    void TearDown() override
    {
        Screen::SetSize(Screen::DEFAULT_SIZE);
        EngineFixture::TearDown();
    }

    Camera& MakeCamera()
    {
        // 10 up and 10 back with a pitch of 45 degrees points the axis straight at the origin.
        SceneObject& o =
            SceneObject::Create({.name = "Main Camera", .localPosition = {0, 10, -10}});
        o.GetTransform().SetEulerAngles({45, 0, 0});
        return o.AddComponent<Camera>();
    }
};

TEST_F(ScreenPositionTest, FollowsTheScreenSizeInPixelsFromTheBottomLeft)
{
    Camera& camera = MakeCamera();
    const glm::vec3 target{0, 0, 0};  // straight down the camera's axis
    for (const glm::ivec2 size :
         {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(960, 540)})
    {
        Screen::SetSize(size);
        const glm::vec3 p = ScreenPosition(camera, target);
        EXPECT_NEAR(p.x, static_cast<float>(size.x) / 2, 1e-2f);
        EXPECT_NEAR(p.y, static_cast<float>(size.y) / 2, 1e-2f);
        // On the axis depth equals distance: sqrt(10² + 10²) = sqrt(200), about 14.14, whatever
        // the screen size.
        EXPECT_NEAR(p.z, std::sqrt(200.0f), 1e-3f);
        // Nearer the camera along the ground is lower on the screen.
        EXPECT_LT(ScreenPosition(camera, {0, 0, -2}).y, p.y);
        EXPECT_EQ(ScreenPosition(camera, {3, 1, 2}), camera.WorldToScreenPoint({3, 1, 2}));
    }
}

TEST_F(ScreenPositionTest, TheCameraRayThroughAProjectedPointHitsIt)
{
    Camera& camera = MakeCamera();
    const glm::vec3 world{2, 0, 3};
    const glm::vec3 screen = ScreenPosition(camera, world);
    const ScreenRay ray = camera.ScreenPointToRay(screen);
    // Dividing by direction.y gives the right t whatever the length of direction. world has y = 0,
    // so the hit must be that very point.
    const float t = -ray.origin.y / ray.direction.y;  // where the ray meets the ground
    EXPECT_LT(glm::length(ray.origin + ray.direction * t - world), 1e-3f);
    EXPECT_LT(glm::length(camera.ScreenToWorldPoint(screen) - world), 1e-3f);
}

}  // namespace
}  // namespace ks
