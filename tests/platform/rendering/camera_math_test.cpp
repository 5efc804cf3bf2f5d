/*
 * Checks that projecting a point to the screen, casting a ray through that pixel and unprojecting
 * it all agree with one another. Each test runs once per pose in the list at the end, and the
 * fixture builds the view and projection matrices from that pose. Expected positions come from the
 * pose's rotated axes, with +z as forward.
 */
#include "platform/rendering/camera_math.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/math/rotation.h"

namespace ks
{
namespace
{

struct CameraPose
{
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
};

class CameraMathTest : public ::testing::TestWithParam<CameraPose>
{
protected:
    // Portrait, so the aspect ratio is 0.5625. The centre (270, 480) and top edge (960) expected
    // below follow from this size.
    const glm::vec2 viewport{540.0f, 960.0f};
    glm::mat4 View() const { return ViewMatrix(GetParam().position, FromEuler(GetParam().euler)); }
    glm::mat4 Projection() const
    {
        // The near distance 0.3 is expected again as the ray's starting depth, and the 60 degrees
        // as tan(30) in the top-edge check, so change them together.
        return PerspectiveMatrix(60.0f, viewport.x / viewport.y, 0.3f, 500.0f);
    }
};

TEST_P(CameraMathTest, WorldToScreenToRayComesBackThroughThePoint)
{
    const glm::quat rotation = FromEuler(GetParam().euler);
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    for (const glm::vec3 offset :
         {glm::vec3(0, 0, 10), glm::vec3(2, -1, 7), glm::vec3(-3, 4, 25), glm::vec3(0.5f, 0.5f, 1)})
    {
        // The offset is in camera axes, so offset.z is the depth along forward, not the
        // straight-line distance to the point.
        const glm::vec3 world =
            GetParam().position + right * offset.x + up * offset.y + forward * offset.z;
        const glm::vec3 screen = WorldToScreenPoint(View(), Projection(), viewport, world);
        EXPECT_NEAR(screen.z, offset.z, 1e-3f) << "z is the depth in front of the camera";

        const ScreenRay ray =
            ScreenPointToRay(View(), Projection(), viewport, {screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toPoint = world - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        // The distance check below would also accept a ray pointing away from the point; the sign
        // rules that out.
        EXPECT_GT(along, 0.0f);
        // Taking away the part along the ray leaves the perpendicular miss. The tolerance grows
        // with depth: 0.001 at depth 1, 0.025 at depth 25.
        EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f * offset.z)
            << "the ray misses the point";
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - GetParam().position, forward), 0.3f, 1e-4f);

        // The depth in screen.z picks the one point on the pixel's ray that has to come back.
        const glm::vec3 back = ScreenToWorldPoint(View(), Projection(), viewport, screen);
        EXPECT_LT(glm::length(back - world), 1e-3f * offset.z);
    }
}

TEST_P(CameraMathTest, ScreenPixelsGrowRightAndUpFromTheBottomLeft)
{
    const glm::quat rotation = FromEuler(GetParam().euler);
    const glm::vec3 ahead = GetParam().position + rotation * glm::vec3(0, 0, 10);
    const glm::vec3 centre = WorldToScreenPoint(View(), Projection(), viewport, ahead);
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
    const glm::vec3 right =
        WorldToScreenPoint(View(), Projection(), viewport, ahead + rotation * glm::vec3(1, 0, 0));
    const glm::vec3 above =
        WorldToScreenPoint(View(), Projection(), viewport, ahead + rotation * glm::vec3(0, 1, 0));
    // One unit at depth 10 covers about 83 pixels (960 / (20 tan 30)), so a margin of one pixel
    // tests only the direction.
    EXPECT_GT(right.x, centre.x + 1.0f);
    EXPECT_NEAR(right.y, centre.y, 1e-2f);
    EXPECT_GT(above.y, centre.y + 1.0f);
    // The top edge of a 60-degree view at depth 10 is 10 tan(30) above the centre.
    const glm::vec3 top =
        WorldToScreenPoint(View(), Projection(), viewport,
                           ahead + rotation * glm::vec3(0, 10 * std::tan(glm::radians(30.0f)), 0));
    EXPECT_NEAR(top.y, 960.0f, 1e-2f);
}

TEST_P(CameraMathTest, PointsBehindTheCameraHaveNegativeDepth)
{
    const glm::vec3 behind = GetParam().position - FromEuler(GetParam().euler) * glm::vec3(0, 0, 5);
    EXPECT_NEAR(WorldToScreenPoint(View(), Projection(), viewport, behind).z, -5.0f, 1e-3f);
}

// The last argument names each case after its pose; GoogleTest needs these names unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Poses, CameraMathTest,
                         ::testing::Values(CameraPose{"Origin", {0, 0, 0}, {0, 0, 0}},
                                           CameraPose{"LookingDown", {0, 12, -11}, {48, 0, 0}},
                                           CameraPose{"Turned", {5, 2, 3}, {10, 135, 0}},
                                           CameraPose{"Rolled", {-4, 1, 8}, {-20, 290, 15}}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ks
